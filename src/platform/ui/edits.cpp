/*
 * Gives line edits their typing rules through validators and their password character through a
 * style. QLineEdit hands each typed or pasted change to its validator, which may rewrite the text
 * in place or refuse the change. An edit holds one validator, so a later call of a validator
 * setter replaces the rule of an earlier one.
 */
#include "platform/ui/edits.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QValidator>

namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

class DigitsValidator : public QValidator {
public:
    DigitsValidator(QObject *parent, bool comma) : QValidator(parent), comma_(comma) {}
    State validate(QString &input, int &) const override
    {
        // An empty text passes the loop, so the edit can still be cleared.
        for (QChar c : input)
            if ((c < u'0' || c > u'9') && !(comma_ && c == u','))
                return Invalid;
        return Acceptable;
    }

private:
    bool comma_;
};

class DigitsAndLettersValidator : public QValidator {
public:
    DigitsAndLettersValidator(QObject *parent, bool pontuacao) : QValidator(parent), pontuacao_(pontuacao) {}
    State validate(QString &input, int &) const override
    {
        for (QChar &c : input) {
            // Only ASCII letters are raised, 'a' (0x61) becoming 'A' (0x41); a letter such as "ç"
            // is left as it is and refused below.
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 0x20);
            const bool aceito = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                                (pontuacao_ && (c == u'.' || c == u'/' || c == u'-'));
            if (!aceito)
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool pontuacao_;
};

class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar shown) : shown_(shown) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return shown_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar shown_;
};

} // namespace

void SetUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void SetDigitsOnly(QLineEdit *edit)
{
    edit->setValidator(new DigitsValidator(edit, false));
}

void SetDigitsAndLetters(QLineEdit *edit, bool pontuacao)
{
    edit->setValidator(new DigitsAndLettersValidator(edit, pontuacao));
}

void SetDigitsAndComma(QLineEdit *edit)
{
    edit->setValidator(new DigitsValidator(edit, true));
}

void SetPasswordChar(QLineEdit *edit, QChar shown)
{
    auto *style = new PasswordCharStyle(shown);
    // setStyle does not take ownership, so the edit is made the parent to delete the style with
    // it.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

void SetTextFromStart(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its last words.
    edit->setCursorPosition(0);
}

void SelectAllFromStart(QLineEdit *edit)
{
    // A negative length selects backwards: for "ABC" the start is 3 and the length -3, leaving the
    // cursor at 0.
    edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
}
