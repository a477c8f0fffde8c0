// The two sub-components of the EFD ICMS/IPI generator that the block-C
// writer reads through its owner: the write hooks of block C and the check
// of each C100 before it is written. Nothing is assigned by the program.
//
//   FisEFDBloco_C_Events::TEventsBloco_C eventos;
//   eventos.OnWriteRegistroC170 = [](QString &ALinha) { ALinha += u"X"_s; };
//   FisEFDBloco_C_Events::TChecksBloco_C checks;
//   checks.OnCheckRegistroC100 = [](TRegistroC100 &ARegistro, bool &AAbortar) { AAbortar = ...; };
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_c.h"

#include <functional>

namespace FisEFDBloco_C_Events {

using FisSped::TWriteRegistroEvent;

// The record types of block C with write hooks, and which hooks each has.
#define FIS_EFD_BLOCO_C_BEFORE_AFTER_HOOKS(X) X(C111) X(C120) X(C170) X(C465) X(C470) X(C510)
#define FIS_EFD_BLOCO_C_LINE_HOOKS(X) X(C111) X(C120) X(C170) X(C460) X(C465) X(C470) X(C510)

class TEventsBloco_C {
public:
#define FIS_EFD_BLOCO_C_DECLARE_BEFORE_AFTER(code) \
    TWriteRegistroEvent OnBeforeWriteRegistro##code; \
    TWriteRegistroEvent OnAfterWriteRegistro##code;
    FIS_EFD_BLOCO_C_BEFORE_AFTER_HOOKS(FIS_EFD_BLOCO_C_DECLARE_BEFORE_AFTER)
#undef FIS_EFD_BLOCO_C_DECLARE_BEFORE_AFTER
#define FIS_EFD_BLOCO_C_DECLARE_LINE(code) TWriteRegistroEvent OnWriteRegistro##code;
    FIS_EFD_BLOCO_C_LINE_HOOKS(FIS_EFD_BLOCO_C_DECLARE_LINE)
#undef FIS_EFD_BLOCO_C_DECLARE_LINE
};

// Called with each C100 before it is written; AAbortar, once set, skips
// that document and the ones after it in the same list.
using TCheckRegistroEvent = std::function<void(FisEFDBloco_C::TRegistroC100 &ARegistro, bool &AAbortar)>;

class TChecksBloco_C {
public:
    TCheckRegistroEvent OnCheckRegistroC100;
};

} // namespace FisEFDBloco_C_Events
