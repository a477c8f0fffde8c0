// Internal to the EFD ICMS/IPI writers: the table of a record type that
// needs nothing but its fields, its counter, a few options and, for
// FIS_EFD_PARENT_TABLE and FIS_EFD_PARENT2_TABLE, one or two child types.
// Expanded inside a writer's .cpp where W names the writer; the table is
// r<code>::Table, the fields FIS_EFD_<code>_FIELDS, the counter
// W::Registro<code>Count. And the parent check of the creators.
//
//   FIS_EFD_LIST_TABLE(C101, C100)
//   FIS_EFD_LIST_TABLE(C177, C170, .Gate = DeclarantePE)
//   FIS_EFD_PARENT_TABLE(B020, B001, B025)   // each B020 line followed by its B025 list
//   FIS_EFD_PARENT2_TABLE(H010, H005, H020, H030)
//   UltimoDe(b001.RegistroB020, u"B025", u"B020")->RegistroB025.New();
#pragma once

#include "sped/common/sped_record_table.h"

#include <QString>
#include <QStringView>

#include <stdexcept>
#include <type_traits>

namespace FisEFDTables {

// "O registro <code> deve ser filho do registro <parent>, e não existe nenhum <parent> pai!",
// raised as E (the plain exception unless the block names another class).
template <class E = std::runtime_error>
[[noreturn]] void PaiInexistente(QStringView code, QStringView parent)
{
    const QString message =
        QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!").arg(code, parent);
    if constexpr (std::is_constructible_v<E, QString>)
        throw E(message);
    else
        throw E(message.toStdString());
}

// The last record of a parent list; an empty list raises PaiInexistente.
template <class L>
auto *UltimoDe(const L &list, QStringView code, QStringView parent)
{
    if (list.Count() == 0)
        PaiInexistente(code, parent);
    return list.Last();
}

} // namespace FisEFDTables

// Options of the table (`.Gate = ...`, `.Checks = ...`: the members that
// stand between Counter and Fields) may follow the codes.
#define FIS_EFD_LIST_TABLE(code, parent, ...)                                                            \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW)};      \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{.Code = u"" #code, .Parent = u"" #parent,      \
                                                          .Counter = &W::Registro##code##Count,          \
                                                          __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields};  \
    }

#define FIS_EFD_PARENT_TABLE(code, parent, child, ...) \
    FIS_EFD_TABLE_WITH_CHILDREN(code, parent, (FIS_EFD_CHILD_ROW(child)), __VA_ARGS__)
#define FIS_EFD_PARENT2_TABLE(code, parent, child1, child2, ...) \
    FIS_EFD_TABLE_WITH_CHILDREN(code, parent, (FIS_EFD_CHILD_ROW(child1), FIS_EFD_CHILD_ROW(child2)), __VA_ARGS__)

#define FIS_EFD_CHILD_ROW(child) {u"" #child, &W::WriteRegistro##child}
#define FIS_EFD_UNPAREN(...) __VA_ARGS__
#define FIS_EFD_TABLE_WITH_CHILDREN(code, parent, children, ...)                                         \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW)};      \
    constexpr ::SpedRecords::TSpedChild<W, R> Children[] = {FIS_EFD_UNPAREN children};                   \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{                                               \
        .Code = u"" #code, .Parent = u"" #parent, .Counter = &W::Registro##code##Count,                  \
        __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields, .Children = Children};                              \
    }
