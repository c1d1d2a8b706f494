#pragma once

#include "db/StoredProc.h"
#include "http/Client.h"

#include <QHash>
#include <QWidget>

namespace wc {

class TdmCon;

// Holder of the shop client: reads one shop's orders awaiting shipment page by page and hands
// every page to the ERP database. Never shown.
class TfProc_Cartovia : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    // No real shop has this many orders awaiting shipment: a shop that still names a next page
    // here never ends its paging. It also keeps the offset far from the end of its range.
    static constexpr int kOffsetLimit = 1'000'000;

    // Tests lower the limits of an exchange and the offset limit; the program keeps the defaults.
    explicit TfProc_Cartovia(QWidget* parent = nullptr, http::Limits limits = {},
                             int offsetLimit = kOffsetLimit);
    void bindToDataModule(TdmCon& dm);

    // Fetches every page of the shop's order list, stores each one as received and reports a
    // progress line per page and at the end. Any failure ends it at once, and so does a shop
    // that never ends its paging: one that sends any earlier page of the call again (its content
    // apart from meta), or names a next page at the offset limit.
    void getOrdersByCreatedAfter(const QString& pNumeSite, const QString& pBaseUrl, const QString& pUser,
                                 const QString& pPassword);

    // One client for the whole run: its cookie store serves every call and every shop.
    http::Client RESTClient1;
    http::Request RESTRequest1;
    http::Response RESTResponse1;
    db::StoredProc o_cartovia_log_ins{QStringLiteral("o_cartovia_log_ins")};

signals:
    // A progress line, with the moment it was written; the import window shows it at once.
    void progressLine(const QString& line);

private:
    void reportProgress(const QString& text);
    void checkOffset(const QString& pNumeSite, int offset) const;
    void buildRequest(const QByteArray& authorization, int offset);
    void receivePage(const QString& pNumeSite);
    void checkStatus() const;
    // The offset of each page stored in this call, by the digest of its content.
    using StoredPages = QHash<QByteArray, int>;
    // Parses, stores and reads the page of the last response; the parsed page ends with it.
    bool storePageAndTellIfLast(const QString& pNumeSite, int offset, StoredPages& storedPages);
    void storePage(const QString& pNumeSite, const QString& pJson);

    int offsetLimit_;
};

} // namespace wc

extern wc::TfProc_Cartovia* fProc_Cartovia;
