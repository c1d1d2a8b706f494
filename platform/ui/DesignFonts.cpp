#include "ui/DesignFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace wc::ui {

void useDesignFonts() {
    const QString tahoma = QStringLiteral("Tahoma");
#ifndef Q_OS_WIN
    // Debian's fonts-wine installs it outside the system's font path. The system's own list of
    // families answers whether it knows Tahoma; hasFamily() would first put the name through
    // fontconfig's alias rules, a few milliseconds of start-up.
    if (!QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
#endif
    // Taken only where the system has no face of the name itself (in outlines, when they are asked
    // for).
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), tahoma);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), tahoma);
}

} // namespace wc::ui
