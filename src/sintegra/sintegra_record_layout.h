// The record machinery of the Sintegra writer. Each record type is one
// declarative layout: its type code, its declared length and its fields as
// rows of (first position, width, property, format word), in the order of
// the line. One routine builds every line from its layout. A row's word must
// fit its property's type, else the layout does not build; the positions are
// held against the widths and the declared length by the layouts' test.
//
//   using R = TRegistro60R;                 // the rows' macros name the record R
//   constexpr TSintegraField<R> Fields[] = {
//       SIN_LIT(1, 3, "60R"),
//       SIN_FIELD(4, 6, MesAno, "left0"),
//       SIN_FIELD(10, 14, Codigo, "txt"),
//       ...
//       SIN_FILL(73, 54, "blank"),
//   };
//   constexpr TSintegraLayout<R> Layout{u"60R", 126, Fields};
//   BuildLine(registro, Layout)             // "60R062021PROD1         ..."
#pragma once

#include "sintegra/sintegra_field_format.h"

#include "fiscal/core/date_time.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace Sintegra {

// The length of every line but those of four type-88 records.
constexpr int SintegraLineLength = 126;

template <class R>
struct TSintegraField {
    int Pos;                     // first position, counted from 1
    int Len;                     // width
    TSintegraWord Word;
    QStringView Name;            // the property, or the fixed text of a row without one
    // The property formatted (`avisos` told of blanks made and of a cut); null for fixed rows.
    QString (*Text)(const R &, int width, TSintegraAvisos &avisos) = nullptr;
};

template <class R>
struct TSintegraLayout {
    QStringView Code;            // the record type: "50", "60M", "88SP02"
    int Length;                  // the declared line length
    std::span<const TSintegraField<R>> Fields;

    // Lines of 126 characters are refused at any other length; the others go unchecked.
    constexpr bool Checked() const { return Length == SintegraLineLength; }
};

// A value through the word that its type takes.
template <TSintegraWord W, class V>
QString FormatAs(const V &value, int width, TSintegraAvisos &avisos)
{
    if constexpr (std::is_same_v<V, QString>) {
        static_assert(IsTextWord(W), "a text takes a text word");
        return FormatText(value, W, width, &avisos);
    } else if constexpr (std::is_same_v<V, double>) {
        static_assert(IsNumberWord(W), "a real number takes val or qty");
        return FormatNumber(value, W, width);
    } else if constexpr (std::is_same_v<V, TDateTime>) {
        static_assert(W == TSintegraWord::Date, "a date takes date");
        return FormatDate(value);
    } else {
        static_assert(std::is_integral_v<V>, "no format word for this type");
        static_assert(IsIntegerWord(W), "an integer takes int, intz, intr or dec");
        return FormatInteger(int64_t{value}, W, width);
    }
}

// The text of a row: the member itself, or what the layout's rule makes of
// the record (a code, a value chosen by another field).
template <class R, auto Member, auto Value, TSintegraWord W>
QString FieldText(const R &r, int width, TSintegraAvisos &avisos)
{
    if constexpr (std::is_null_pointer_v<decltype(Value)>)
        return FormatAs<W>(r.*Member, width, avisos);
    else
        return FormatAs<W>(Value(r), width, avisos);
}

// Reports a text field whose control characters became blanks.
void ReportControls(const std::function<void(const QString &)> &report, QStringView record, QStringView field,
                    const QString &fieldText);
// Reports a text cut to its field's width, with the text kept.
void ReportCut(const std::function<void(const QString &)> &report, QStringView record, QStringView field,
               const QString &text, const QString &fieldText);
// Reports a CNPJ holding letters (an alphanumeric CNPJ) written, as stored,
// into a field the layout declares numeric ("num"): "CNPJ alfanumérico em
// campo numérico: ...", so that the accountant knows.
void ReportAlphanumericCnpj(const std::function<void(const QString &)> &report, QStringView record,
                            QStringView field, const QString &fieldText);
// A number field's refusal raised as std::runtime_error naming the record and the field.
[[noreturn]] void RefuseNumber(QStringView record, QStringView field, const std::domain_error &e);

// The line of one record. A text's control characters are written as blanks,
// and a text longer than its field is cut, each reported through `report`
// (when given) with the record and the field, as is a CNPJ holding letters in
// a numeric field (written as stored); a real number that is no
// number, a negative one or one wider than its field raises
// std::runtime_error naming the record and the field.
template <class R>
QString BuildLine(const R &r, const TSintegraLayout<R> &layout,
                  const std::function<void(const QString &)> &report = {})
{
    QString line;
    line.reserve(layout.Length);
    for (const TSintegraField<R> &f : layout.Fields) {
        if (!f.Text) {
            line += IsFillWord(f.Word) ? FormatFill(f.Word, f.Len) : FormatText(f.Name.toString(), f.Word, f.Len);
            continue;
        }
        TSintegraAvisos avisos;
        try {
            const qsizetype from = line.size();
            line += f.Text(r, f.Len, avisos);
            if (avisos.Controles)
                ReportControls(report, layout.Code, f.Name, line.mid(from));
            if (!avisos.Cortado.isNull())
                ReportCut(report, layout.Code, f.Name, avisos.Cortado, line.mid(from));
            if (f.Word == TSintegraWord::Num && f.Name.contains(u"CNPJ"))
                ReportAlphanumericCnpj(report, layout.Code, f.Name, line.mid(from));
        } catch (const std::domain_error &e) {
            RefuseNumber(layout.Code, f.Name, e);
        }
    }
    return line;
}

} // namespace Sintegra

// A fixed text written as it stands (the record code).
#define SIN_LIT(pos, len, text) {pos, len, ::Sintegra::TSintegraWord::Lit, u"" text, nullptr}
// A fixed text through a text word ("txt": padded to the width).
#define SIN_TEXT(pos, len, text, word) {pos, len, ::Sintegra::SintegraWord(word), u"" text, nullptr}
// Positions filled with blanks or zeros ("blank", "zeros").
#define SIN_FILL(pos, len, word) {pos, len, ::Sintegra::SintegraWord(word), u"", nullptr}
// A property of the record R through its word.
#define SIN_FIELD(pos, len, NAME, word)                                                                \
    {pos, len, ::Sintegra::SintegraWord(word), u"" #NAME,                                              \
     &::Sintegra::FieldText<R, &R::NAME, nullptr, ::Sintegra::SintegraWord(word)>}
// A property whose text a function of the record gives (`rule` of const R &).
#define SIN_RULE(pos, len, NAME, word, rule)                                                           \
    {pos, len, ::Sintegra::SintegraWord(word), u"" #NAME,                                              \
     &::Sintegra::FieldText<R, nullptr, rule, ::Sintegra::SintegraWord(word)>}
