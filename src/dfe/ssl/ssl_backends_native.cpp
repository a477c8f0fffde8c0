// The back-ends built into the program, made known to the facade's registry.
// Each family of back-ends registers its classes in one function of its own.
#include "dfe/ssl/ssl_backends.h"

namespace DFeSSLClasses {

void RegistrarBackendsNativos()
{
    RegistrarBackendsOpenSSL();
    RegistrarBackendsWindows();
}

} // namespace DFeSSLClasses
