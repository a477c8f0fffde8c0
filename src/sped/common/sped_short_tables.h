// Short forms of the record tables of a type that needs nothing but its
// fields, its counter, a few options and at most two child types, and the
// parent check of the creators. Expanded inside a writer's .cpp where W
// names the writer; `prefix` names the field lists <prefix>_<code>_FIELDS;
// the table is r<code>::Table, the counter W::Registro<code>Count.
//
//   SPED_LIST_TABLE(FIS_EPC, 0190, 0140)
//   SPED_LIST_TABLE(FIS_EPC, 0035, 0001, .Gate = Desde20140301)
//   SPED_SINGLE_TABLE(FIS_EPC, 0206, 0200, .Writes = ComCombustivel)
//   SPED_PARENT_TABLE(FIS_EPC, 1010, 1001, 1011)   // each 1010 line followed by its 1011 list
//   SPED_PARENT2_TABLE(FIS_EPC, 1200, 1001, 1210, 1220)
//   UltimoDe(b0001.Registro0140, u"0150", u"0140")->Registro0150.New();
#pragma once

#include "sped/common/sped_record_table.h"

#include <QString>
#include <QStringView>

#include <stdexcept>

namespace SpedRecords {

// "O registro <code> deve ser filho do registro <parent>, e não existe nenhum <parent> pai!"
inline QString PaiInexistenteMsg(QStringView code, QStringView parent)
{
    return QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!")
        .arg(code, parent);
}

// The parent-missing message as a plain exception.
[[noreturn]] inline void PaiInexistente(QStringView code, QStringView parent)
{
    throw std::runtime_error(PaiInexistenteMsg(code, parent).toStdString());
}

// The last record of a parent list; an empty list raises PaiInexistente.
template <class L>
auto *UltimoDe(const L &list, QStringView code, QStringView parent)
{
    if (list.Count() == 0)
        PaiInexistente(code, parent);
    return list.Last();
}

} // namespace SpedRecords

// Options of the table (`.Gate = ...`, `.Checks = ...`: the members that
// stand between Counter and Fields) may follow the codes. A list of its
// parent, or a single record (SPED_SINGLE_TABLE, SPED_SINGLE_PARENT_TABLE).
#define SPED_LIST_TABLE(prefix, code, parent, ...) \
    SPED_PLAIN_TABLE(prefix, code, parent, true __VA_OPT__(, ) __VA_ARGS__)
#define SPED_SINGLE_TABLE(prefix, code, parent, ...) \
    SPED_PLAIN_TABLE(prefix, code, parent, false __VA_OPT__(, ) __VA_ARGS__)
#define SPED_PARENT_TABLE(prefix, code, parent, child, ...) \
    SPED_TABLE_WITH_CHILDREN(prefix, code, parent, true, (SPED_CHILD_ROW(child)) __VA_OPT__(, ) __VA_ARGS__)
#define SPED_SINGLE_PARENT_TABLE(prefix, code, parent, child, ...) \
    SPED_TABLE_WITH_CHILDREN(prefix, code, parent, false, (SPED_CHILD_ROW(child)) __VA_OPT__(, ) __VA_ARGS__)
#define SPED_PARENT2_TABLE(prefix, code, parent, child1, child2, ...)                                    \
    SPED_TABLE_WITH_CHILDREN(prefix, code, parent, true, (SPED_CHILD_ROW(child1), SPED_CHILD_ROW(child2)) \
                                 __VA_OPT__(, ) __VA_ARGS__)

#define SPED_PLAIN_TABLE(prefix, code, parent, list, ...)                                                \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {prefix##_##code##_FIELDS(SPED_FIELD_ROW)};     \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{                                               \
        .Code = u"" #code, .Parent = u"" #parent, .List = list, .Counter = &W::Registro##code##Count,    \
        __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields};                                                    \
    }

#define SPED_CHILD_ROW(child) {u"" #child, &W::WriteRegistro##child}
#define SPED_UNPAREN(...) __VA_ARGS__
#define SPED_TABLE_WITH_CHILDREN(prefix, code, parent, list, children, ...)                              \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {prefix##_##code##_FIELDS(SPED_FIELD_ROW)};     \
    constexpr ::SpedRecords::TSpedChild<W, R> Children[] = {SPED_UNPAREN children};                      \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{                                               \
        .Code = u"" #code, .Parent = u"" #parent, .List = list, .Counter = &W::Registro##code##Count,    \
        __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields, .Children = Children};                              \
    }
