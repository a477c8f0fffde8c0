/*
 * Gives SPED blocks their common reset; the record steps it calls are empty here.
 */
#include "fiscal/txtfile/fis_sped.h"

#include "fiscal/util/fis_util_text.h"

namespace FisSped {

EFisSPEDException::EFisSPEDException(const QString &message)
    : std::runtime_error(FisUtil::FisStr(message).toStdString())
{
}

TFisSPED::TFisSPED() = default;
TFisSPED::~TFisSPED() = default;

void TFisSPED::CriaRegistros() {}

void TFisSPED::LiberaRegistros() {}

void TFisSPED::LimpaRegistros()
{
    // These calls are virtual: a derived block's overrides free its records before creating new
    // ones.
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

} // namespace FisSped
