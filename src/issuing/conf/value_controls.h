// The settings' controls as plain values: the issuing service keeps every
// setting in a member named after its control (edtCaminho, cbUF,
// rgTipoAmb, mmEmailMsg ...), reads them at the moment of use, and the
// settings window shows and edits the same members.
//
//   TValueCombo cbUF;
//   cbUF.Items = {"AC", "SP"};
//   cbUF.SelectText("SP");          // ItemIndex 1, Text() "SP"
//   cbUF.SelectText("XX");          // ItemIndex -1, Text() ""
#pragma once

#include <QString>
#include <QStringList>

// A text field.
struct TValueEdit {
    QString Text;
};

// A check box.
struct TValueCheck {
    bool Checked = false;
};

// A combo box or radio group: its items and the chosen one (-1: none).
struct TValueCombo {
    QStringList Items;
    int ItemIndex = -1;

    QString Text() const { return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString(); }
    // Chooses the item of that text; none when no item has it.
    void SelectText(const QString &text) { ItemIndex = int(Items.indexOf(text)); }
};

// A number field with its bounds.
struct TValueSpin {
    int Value = 0;
    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;
};

// A multi-line text.
struct TValueMemo {
    QStringList Lines;
};
