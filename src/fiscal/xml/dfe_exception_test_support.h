// Test support: the message of the EFisDFeException a call throws, under one
// name for every test file (see testing/error_of.h).
//
//   using dfetest::ErrorOf;
//   EXPECT_EQ(ErrorOf([&] { ssl.CarregarCertificado(); }), u"Certificado Digital não Carregado!");
#pragma once

#include "fiscal/xml/dfe_exception.h"
#include "testing/error_of.h"

namespace dfetest {

inline constexpr auto ErrorOf = vnftest::ErrorOf<EFisDFeException>;

} // namespace dfetest
