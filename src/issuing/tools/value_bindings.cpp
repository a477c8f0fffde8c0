/*
 * Each Liga first puts the stored value into the widget and then connects the change signal, so
 * the first fill writes nothing back. From then on the handler writes through a reference to the
 * value, so the value must outlive the widget, whose destruction ends the connection. Mostra
 * refreshes a list with its signals blocked and also does the first fill for the list's Liga.
 */
#include "issuing/tools/value_bindings.h"

#include "platform/ui/edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <vector>

void Liga(QLineEdit *edit, TValueEdit &valor)
{
    SetTextFromStart(edit, valor.Text);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [&valor](const QString &t) { valor.Text = t; });
}

void Liga(QCheckBox *check, TValueCheck &valor)
{
    check->setChecked(valor.Checked);
    QObject::connect(check, &QCheckBox::toggled, check, [&valor](bool c) { valor.Checked = c; });
}

void Liga(QSpinBox *spin, TValueSpin &valor)
{
    // The range goes first: setValue clamps to the range in force, which is 0 to 99 on a new spin
    // box.
    spin->setRange(valor.MinValue, valor.MaxValue);
    spin->setSingleStep(valor.Increment);
    spin->setValue(valor.Value);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [&valor](int v) { valor.Value = v; });
}

void Liga(QPlainTextEdit *memo, TValueMemo &valor)
{
    memo->setPlainText(valor.Lines.join(u'\n'));
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo,
                     [memo, &valor] {
                         const QString t = memo->toPlainText();
                         // Splitting an empty text would give a list of one empty line, so it
                         // becomes an empty list instead.
                         valor.Lines = t.isEmpty() ? QStringList() : t.split(u'\n');
                     });
}

void Mostra(QComboBox *lista, const TValueCombo &valor)
{
    const QSignalBlocker bloqueio(lista);
    if (lista->count() != valor.Items.size()) {
        lista->clear();
        lista->addItems(valor.Items);
    }
    lista->setCurrentIndex(valor.ItemIndex);
}

void Liga(QComboBox *lista, TValueCombo &valor, std::function<void()> aoMudar)
{
    Mostra(lista, valor);
    QObject::connect(lista, &QComboBox::currentIndexChanged, lista, [&valor, aoMudar](int i) {
        valor.ItemIndex = i;
        if (aoMudar)
            aoMudar();
    });
}

void Liga(std::initializer_list<QRadioButton *> botoes, TValueCombo &valor)
{
    const std::vector<QRadioButton *> lista(botoes);
    for (size_t i = 0; i < lista.size(); ++i) {
        lista[i]->setChecked(int(i) == valor.ItemIndex);
        QObject::connect(lista[i], &QRadioButton::toggled, lista[i], [&valor, i](bool c) {
            // The button going off also reports a toggle; only the one going on stores its index.
            if (c)
                valor.ItemIndex = int(i);
        });
    }
}
