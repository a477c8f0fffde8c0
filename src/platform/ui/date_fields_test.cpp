#include "platform/ui/edit_mask.h"
#include "platform/ui/regional_settings.h"

#include "fiscal/core/convert_error.h"
#include "platform/ui/ui_test_support.h"
#include "testing/qstring_printer.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The date read from a field's text as ISO text ("" for none), or the refusal's message.
QString DataLida(const QString &texto)
{
    try {
        const std::optional<QDate> d = ReadDate(texto, QStringLiteral("PERIODO"));
        return d ? d->toString(Qt::ISODate) : QString();
    } catch (const EConvertError &e) {
        return e.Message();
    }
}

} // namespace

// Run once per process locale: what a date field reads and how it refuses
// are the same under each.
TEST(DateFields, ReadWhatWasTypedOrRefuseNamingTheField)
{
    TestApplication app;
    struct Case {
        const char *typed;  // into the empty field, clicked past its middle
        const char *shown;
        const char *read;   // the date, "" for none, or the refusal
    };
    const Case cases[] = {
        {"", "  /  /    ", ""},
        {"17122026", "17/12/2026", "2026-12-17"},
        {"29022028", "29/02/2028", "2028-02-29"},
        {"31022026", "31/02/2026", "A data \"31/02/2026\" do campo PERIODO não é válida"},
        {"1712", "17/12/    ", "A data \"17/12/    \" do campo PERIODO não é válida"},
        {"171320", "17/13/20  ", "A data \"17/13/20  \" do campo PERIODO não é válida"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit ed;
        SetEditMask(&ed, QStringLiteral("99/99/9999"));
        ed.resize(120, 24);
        ed.show();
        QTest::mouseClick(&ed, Qt::LeftButton, {}, QPoint(ed.width() - 10, ed.height() / 2));
        QTest::keyClicks(&ed, QString::fromLatin1(c.typed));
        EXPECT_EQ(Q(MaskedText(&ed)), Q(QString::fromLatin1(c.shown)));
        EXPECT_EQ(Q(DataLida(MaskedText(&ed))), Q(QString::fromUtf8(c.read)));
    }
    // What a click at the end used to leave.
    EXPECT_EQ(Q(DataLida(QStringLiteral("  /  /  01"))),
              Q(QString::fromUtf8("A data \"  /  /  01\" do campo PERIODO não é válida")));
}
