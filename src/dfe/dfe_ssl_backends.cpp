// The back-ends built into the program, made known to the facade's registry.
// Each back-end adds its line here when it is built, e.g.
//   RegistrarCrypt(QStringLiteral("TDFeOpenSSL"),
//                  [](TDFeSSL &ssl) { return std::make_unique<TDFeOpenSSL>(ssl); });
#include "dfe/dfe_ssl_classes.h"

namespace DFeSSLClasses {

void RegistrarBackendsNativos() {}

} // namespace DFeSSLClasses
