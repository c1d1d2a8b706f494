#include "ui/DesignFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace wc::ui {

void useDesignFonts() {
#ifndef Q_OS_WIN
    const QString tahoma = QStringLiteral("Tahoma");
    // Debian's fonts-wine installs it outside the system's font path.
    if (!QFontDatabase::hasFamily(tahoma))
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), tahoma);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), tahoma);
#endif
}

} // namespace wc::ui
