/*
 * Fills Qt's process-wide font substitution table, which Qt consults when a requested family is
 * missing, so fonts need no change where they are created.
 */
#include "vcl/qt/font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace vcl::qt {

void InstallFontSubstitutes() {
    // Proportional and fixed-pitch forms, under their Japanese and Latin names.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // Only the fixed-pitch family is listed, as a proportional fallback would break column
    // alignment.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {QStringLiteral("IPAGothic")});
}

}  // namespace vcl::qt
