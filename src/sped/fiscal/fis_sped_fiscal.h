// The EFD ICMS/IPI generator: owns the ten block writers and the events
// sub-components, passes its settings, period and OnError to every block,
// writes the blocks in file order (0, B, C, D, E, G, H, K, 1, 9) with their
// date gates, block C at once or in steps, and builds the tally of block 9
// from the lines written. The file is written beside its name as "<name>.tmp"
// and takes its name only once 9999 is in it, so a generation that stops
// leaves an earlier file of that name as it was.
//
//   FisSpedFiscal::TFisSPEDFiscal sped;
//   sped.SetPath(u"/tmp/"_s); sped.SetArquivo(u"efd.txt"_s);
//   sped.SetDT_INI(EncodeDate(2021, 1, 1)); sped.SetDT_FIN(EncodeDate(2021, 1, 31));
//   sped.Bloco_0()->Registro0000New()->NOME = ...;   // fill the blocks
//   sped.SaveFileTXT();                               // /tmp/efd.txt, then every record cleared
#pragma once

#include "fiscal/core/date_time.h"
#include "sped/common/sped_gerador.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_1_class.h"
#include "sped/fiscal/fis_efd_bloco_9_class.h"
#include "sped/fiscal/fis_efd_bloco_b_class.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/fiscal/fis_efd_bloco_d_class.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"
#include "sped/fiscal/fis_efd_bloco_g_class.h"
#include "sped/fiscal/fis_efd_bloco_h_class.h"
#include "sped/fiscal/fis_efd_bloco_k_class.h"
#include "sped/fiscal/fis_sped_fiscal_events.h"

#include <QString>

#include <memory>

namespace FisSpedFiscal {

using FisEFDBlocos::EFisSPEDFiscalException;

// The block writers: letter, class.
#define FIS_SPED_FISCAL_BLOCOS(X)                                                                       \
    X(0, FisEFDBloco_0_Class::TBloco_0) X(1, FisEFDBloco_1_Class::TBloco_1) X(B, FisEFDBloco_B_Class::TBloco_B) \
    X(C, FisEFDBloco_C_Class::TBloco_C) X(D, FisEFDBloco_D_Class::TBloco_D) X(E, FisEFDBloco_E_Class::TBloco_E) \
    X(G, FisEFDBloco_G_Class::TBloco_G) X(H, FisEFDBloco_H_Class::TBloco_H) X(K, FisEFDBloco_K_Class::TBloco_K) \
    X(9, FisEFDBloco_9_Class::TBloco_9)

class TFisSPEDFiscal : public FisEFDBloco_C_Class::TBloco_COwner, public SpedGeracao::TGerador {
public:
    TFisSPEDFiscal();
    ~TFisSPEDFiscal() override;

    // The output folder (with a trailing "/"; the executable's folder at
    // creation); empty raises "Campo não pode ser vazio!". The other
    // settings, the period and the generation are the frame's (sped_gerador.h).
    void SetPath(const QString &value) override;
    void SetDelimitador(const QString &value);
    void SetCurMascara(const QString &value);

#define FIS_SPED_FISCAL_DECLARE_BLOCO(letra, classe) classe *Bloco_##letra() const { return fBloco_##letra.get(); }
    FIS_SPED_FISCAL_BLOCOS(FIS_SPED_FISCAL_DECLARE_BLOCO)
#undef FIS_SPED_FISCAL_DECLARE_BLOCO

    FisEFDBloco_C_Events::TChecksBloco_C *ChecksBloco_C() const override { return fChecksBloco_C.get(); }
    FisEFDBloco_C_Events::TEventsBloco_C *EventsBloco_C() const override { return fEventsBloco_C.get(); }
    FisEFDBloco_0_Events::TEventsBloco_0 *EventsBloco_0() const { return fEventsBloco_0.get(); }
    FisEFDBloco_B_Events::TEventsBloco_B *EventsBloco_B() const { return fEventsBloco_B.get(); }
    FisEFDBloco_D_Events::TEventsBloco_D *EventsBloco_D() const { return fEventsBloco_D.get(); }
    FisEFDBloco_E_Events::TEventsBloco_E *EventsBloco_E() const { return fEventsBloco_E.get(); }

    // A block, after the blocks before it that are not yet written.
    void WriteBloco_0() { Escreve(k0); }
    void WriteBloco_B() { Escreve(kB); }
    // The block-C records added since the last call; the block stays open
    // without FechaBloco (or while C001 has data).
    void WriteBloco_C(bool FechaBloco) { Escreve(kC, FechaBloco); }
    void WriteBloco_D() { Escreve(kD); }
    void WriteBloco_E() { Escreve(kE); }
    void WriteBloco_G() { Escreve(kG); }
    void WriteBloco_H() { Escreve(kH); }
    void WriteBloco_K() { Escreve(kK); }
    void WriteBloco_1() { Escreve(k1); }
    // Block 9, then the file takes its name.
    void WriteBloco_9() { Escreve(k9); }

private:
    // The links of the chain, in file order.
    enum : int { k0, kB, kC, kD, kE, kG, kH, kK, k1, k9 };

    [[noreturn]] void Falha(const QString &mensagem) const override;
    void Periodo0000(bool inicial, TDateTime value) override;
    void AposLimpar() override;
    SpedBloco9::TRegistro9900List &Linhas9900() override;

#define FIS_SPED_FISCAL_DECLARE_MEMBER(letra, classe) std::unique_ptr<classe> fBloco_##letra;
    FIS_SPED_FISCAL_BLOCOS(FIS_SPED_FISCAL_DECLARE_MEMBER)
#undef FIS_SPED_FISCAL_DECLARE_MEMBER
    std::unique_ptr<FisEFDBloco_0_Events::TEventsBloco_0> fEventsBloco_0;
    std::unique_ptr<FisEFDBloco_B_Events::TEventsBloco_B> fEventsBloco_B;
    std::unique_ptr<FisEFDBloco_C_Events::TEventsBloco_C> fEventsBloco_C;
    std::unique_ptr<FisEFDBloco_C_Events::TChecksBloco_C> fChecksBloco_C;
    std::unique_ptr<FisEFDBloco_D_Events::TEventsBloco_D> fEventsBloco_D;
    std::unique_ptr<FisEFDBloco_E_Events::TEventsBloco_E> fEventsBloco_E;
};

} // namespace FisSpedFiscal
