/*
 * Hands out the global issuing service by reference, turning a null pointer into an exception.
 */
#include "fiscalfiles/issuer.h"

#include "issuing/issuing_service.h"

#include <stdexcept>

namespace FiscalFiles {

const TIssuingService &Emitente()
{
    if (!frmConfFIS)
        throw std::runtime_error("Dados do emitente não carregados");
    return *frmConfFIS;
}

} // namespace FiscalFiles
