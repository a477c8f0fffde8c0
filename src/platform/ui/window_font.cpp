#include "platform/ui/window_font.h"

#include <QApplication>
#include <QFont>

QString WindowFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

int WindowFontPointSize()
{
    return 9;
}

void ApplyWindowFont()
{
    QFont fonte(WindowFontFamily(), WindowFontPointSize());
    // No other family stands in for it where fontconfig would pick one.
    fonte.setStyleHint(QFont::SansSerif, QFont::PreferMatch);
    QApplication::setFont(fonte);
}
