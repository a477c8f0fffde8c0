#include "platform/ui/edit_mask.h"

#include <QLineEdit>

namespace {

constexpr QChar kBlank = u'_';

} // namespace

void SetEditMask(QLineEdit *edit, const QString &mask)
{
    // Qt's "9" is a digit as well; the other mask characters of Qt are
    // escaped so that they stay literals.
    QString qt;
    for (QChar c : mask) {
        if (c != u'9' && QStringLiteral("AaNnXx0Dd#HhBb><!;[]{}\\").contains(c))
            qt += u'\\';
        qt += c;
    }
    edit->setInputMask(qt + u';' + kBlank);
}

QString MaskedText(const QLineEdit *edit)
{
    if (edit->inputMask().isEmpty())
        return edit->text();
    return edit->displayText().replace(kBlank, u' ');
}

void SetMaskedText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}
