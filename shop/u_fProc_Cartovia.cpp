#include "shop/u_fProc_Cartovia.h"

#include "context/u_dmCon.h"
#include "core/Failure.h"
#include "http/HttpError.h"
#include "shop/OrderPage.h"
#include "shop/ProgressMoment.h"

wc::TfProc_Cartovia* fProc_Cartovia = nullptr;

namespace wc {

namespace {

QByteArray basicAuthorization(const QString& user, const QString& password) {
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

} // namespace

TfProc_Cartovia::TfProc_Cartovia(QWidget* parent, http::Limits limits, int offsetLimit)
    : QWidget(parent, Qt::Window), RESTClient1(limits), offsetLimit_(offsetLimit) {
    o_cartovia_log_ins.setSql(QStringLiteral("SELECT * FROM o_cartovia_log_ins(:pnumesite, :pjson)"));
    o_cartovia_log_ins.declareParam(QStringLiteral("pnumesite"), db::ParamType::Text);
    o_cartovia_log_ins.declareParam(QStringLiteral("pjson"), db::ParamType::Text);
}

void TfProc_Cartovia::bindToDataModule(TdmCon& dm) {
    o_cartovia_log_ins.setConnection(&dm.conZel);
}

void TfProc_Cartovia::getOrdersByCreatedAfter(const QString& pNumeSite, const QString& pBaseUrl,
                                              const QString& pUser, const QString& pPassword) {
    const QByteArray authorization = basicAuthorization(pUser, pPassword);
    RESTClient1.setBaseUrl(pBaseUrl);
    RESTRequest1.setResource(QStringLiteral("orders"));
    StoredPages storedPages;
    for (int offset = 0;; offset += kPageSize) {
        checkOffset(pNumeSite, offset);
        buildRequest(authorization, offset);
        receivePage(pNumeSite);
        checkStatus();
        reportProgress(QStringLiteral("Incepe preluarea comenzilor"));
        if (storePageAndTellIfLast(pNumeSite, offset, storedPages))
            break;
    }
    reportProgress(QStringLiteral("Sfarsit"));
}

void TfProc_Cartovia::reportProgress(const QString& text) {
    emit progressLine(text + QStringLiteral(" ( ") + progressMoment(QDateTime::currentDateTime()) +
                      QStringLiteral(" )"));
}

void TfProc_Cartovia::checkOffset(const QString& pNumeSite, int offset) const {
    if (offset >= offsetLimit_)
        throw wc::Failure(QStringLiteral("(getOrdersByCreatedAfter) Site-ul %1 anunta alte pagini si dupa %2 "
                                         "de comenzi; preluarea s-a oprit")
                              .arg(pNumeSite, QString::number(offsetLimit_)));
}

void TfProc_Cartovia::buildRequest(const QByteArray& authorization, int offset) {
    RESTRequest1.clearParams();
    RESTRequest1.addHeader("Authorization", authorization);
    RESTRequest1.addQuery(QStringLiteral("include"), QStringLiteral("line_items"));
    RESTRequest1.addQuery(QStringLiteral("sort"), QStringLiteral("date_created"));
    RESTRequest1.addQuery(QStringLiteral("shipping_status"), QStringLiteral("awaiting"));
    RESTRequest1.addQuery(QStringLiteral("start"), QString::number(offset));
    RESTRequest1.addQuery(QStringLiteral("limit"), QString::number(kPageSize));
    RESTRequest1.addHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    RESTRequest1.addHeader("Accept-Charset", "utf-8, *;q=0.8");
}

void TfProc_Cartovia::receivePage(const QString& pNumeSite) {
    try {
        RESTResponse1 = RESTClient1.get(RESTRequest1);
    } catch (const http::HttpError& error) {
        // A response cut off at a limit says which shop sent it; other failures keep their texts.
        if (!error.isResponseLimit())
            throw;
        throw wc::Failure(
            QStringLiteral("(getOrdersByCreatedAfter) Site-ul %1: %2").arg(pNumeSite, error.message()));
    }
}

void TfProc_Cartovia::checkStatus() const {
    // A server error shows as its status line; its body is not for the operator.
    if (RESTResponse1.statusCode >= 500)
        throw wc::Failure(RESTResponse1.statusLine());
    if (RESTResponse1.statusCode != 200)
        throw wc::Failure(QStringLiteral("(getOrdersByCreatedAfter) EROARE! StatusCode = ") +
                          QString::number(RESTResponse1.statusCode) + QStringLiteral(", Content = ") +
                          RESTResponse1.text);
}

bool TfProc_Cartovia::storePageAndTellIfLast(const QString& pNumeSite, int offset, StoredPages& storedPages) {
    const OrderPage page(RESTResponse1.text);
    // A shop that ignores the offset answers every page alike, or a few in turn, for ever, maybe
    // with meta echoing the offset asked for. The repeat is not stored: it holds no order that
    // the log has not been given already. A page without orders repeats nothing (orders shipped
    // while the fetch runs shift the offsets, so later pages may come back empty), and the last
    // page ends the fetch whatever it resembles; a run of empty pages ends at the offset limit.
    if (page.holdsOrders() && !page.announcesEnd()) {
        const auto earlier = storedPages.constFind(page.contentDigest());
        if (earlier != storedPages.cend())
            throw wc::Failure(
                QStringLiteral("(getOrdersByCreatedAfter) Site-ul %1 a trimis la start=%2 aceeasi "
                               "pagina ca la start=%3; preluarea s-a oprit")
                    .arg(pNumeSite, QString::number(offset), QString::number(*earlier)));
    }
    // The last page, and one without orders, are stored too: storing comes before the end test.
    storePage(pNumeSite, RESTResponse1.text);
    if (page.holdsOrders())
        storedPages.insert(page.contentDigest(), offset);
    return page.isLast();
}

// Each page is stored over a connection of its own (the ERP connection's disconnected mode).
void TfProc_Cartovia::storePage(const QString& pNumeSite, const QString& pJson) {
    o_cartovia_log_ins.paramByName(QStringLiteral("pNumeSite")).setAsString(pNumeSite);
    o_cartovia_log_ins.paramByName(QStringLiteral("pJson")).setAsString(pJson);
    o_cartovia_log_ins.execute();
}

} // namespace wc
