// Test support of the validation tests: S() turns a result into std::string
// for expectations, Q() a UTF-8 literal into the QString the rules take.
//
//   EXPECT_EQ(S(FormatarCNPJ(Q("11222333000181"))), "11.222.333/0001-81");
#pragma once

#include <QString>

#include <string>

namespace validationtest {

inline std::string S(const QString &s) { return s.toStdString(); }
inline QString Q(const char *s) { return QString::fromUtf8(s); }

} // namespace validationtest
