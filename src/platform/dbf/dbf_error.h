// Errors of the legacy table layer. Every message names the table (and the
// record or tag where there is one), so that the user sees what failed.
//
//   try { table.Update(where, set); }
//   catch (const dbf::DbfLockError &e) { /* "Registro 5 da tabela ITENS ..." */ }
#pragma once

#include <QString>

#include <new>
#include <stdexcept>

namespace dbf {

class DbfError : public std::runtime_error {
public:
    explicit DbfError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// A record or header lock that another program kept past the retry time.
class DbfLockError : public DbfError {
    using DbfError::DbfError;
};

// A write that a tag of the structural index would not follow.
class DbfIndexError : public DbfError {
    using DbfError::DbfError;
};

// Runs work; memory running out on the way (a damaged file asking too much)
// becomes the layer's error naming the table, never a std::bad_alloc.
template <class Work>
auto WithinMemory(const QString &table, Work &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const std::bad_alloc &) {
        throw DbfError(QStringLiteral("Memória insuficiente para ler a tabela %1").arg(table));
    }
}

} // namespace dbf
