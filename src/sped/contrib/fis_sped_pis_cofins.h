// The EFD PIS/COFINS generator: owns the ten block writers and the events
// sub-component of block C, passes its settings, period and OnError to
// every block, writes the blocks in file order (0, A, C, D, F, I, M, P, 1,
// 9) with their gates (block I only from 2014 and with data, block P with
// data only beside an 0145), blocks A and C at once or in steps, and builds
// the tally of block 9 from the lines written. The file is written beside
// its name as "<name>.tmp" and takes its name only once 9999 is in it.
//
//   FisSpedPisCofins::TFisSPEDPisCofins sped(nullptr);
//   sped.SetArquivo(u"/tmp/efd_contribuicoes.txt"_s);     // Path "/tmp/"
//   sped.SetDT_INI(EncodeDate(2021, 1, 1)); sped.SetDT_FIN(EncodeDate(2021, 1, 31));
//   sped.Bloco_0()->Registro0000New()->NOME = ...;        // fill the blocks
//   sped.SaveFileTXT();                                   // the file, then every record cleared
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_component.h"
#include "sped/common/sped_gerador.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_1_class.h"
#include "sped/contrib/fis_epc_bloco_9_class.h"
#include "sped/contrib/fis_epc_bloco_a_class.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"
#include "sped/contrib/fis_epc_bloco_c_events.h"
#include "sped/contrib/fis_epc_bloco_d_class.h"
#include "sped/contrib/fis_epc_bloco_f_class.h"
#include "sped/contrib/fis_epc_bloco_i_class.h"
#include "sped/contrib/fis_epc_bloco_m_class.h"
#include "sped/contrib/fis_epc_bloco_p_class.h"

#include <QString>

#include <memory>

namespace FisSpedPisCofins {

// The block writers in the order they take the settings: letter, class.
#define FIS_SPED_PIS_COFINS_BLOCOS(X)                                                                   \
    X(0, FisEPCBloco_0_Class::TBloco_0) X(1, FisEPCBloco_1_Class::TBloco_1)                           \
    X(9, FisEPCBloco_9_Class::TBloco_9) X(A, FisEPCBloco_A_Class::TBloco_A)                           \
    X(C, FisEPCBloco_C_Class::TBloco_C) X(D, FisEPCBloco_D_Class::TBloco_D)                           \
    X(F, FisEPCBloco_F_Class::TBloco_F) X(I, FisEPCBloco_I_Class::TBloco_I)                           \
    X(M, FisEPCBloco_M_Class::TBloco_M) X(P, FisEPCBloco_P_Class::TBloco_P)

class TFisSPEDPisCofins : public TFisComponent,
                          public FisEPCBloco_C_Events::TEventsBloco_COwner,
                          public SpedGeracao::TGerador {
public:
    explicit TFisSPEDPisCofins(TComponent *AOwner);
    ~TFisSPEDPisCofins() override;

    // The output folder, trimmed, with a trailing "/" when not empty (the
    // executable's folder at creation). The other settings, the period and
    // the generation are the frame's (sped_gerador.h).
    void SetPath(const QString &value) override;
    void SetDelimitador(const QString &value) { GuardaDelimitador(value); }
    void SetCurMascara(const QString &value) { GuardaCurMascara(value); }

    FisEPCBloco_0_Class::TBloco_0 *Bloco_0() const { return fBloco_0.get(); }
    FisEPCBloco_1_Class::TBloco_1 *Bloco_1() const { return fBloco_1.get(); }
    FisEPCBloco_9_Class::TBloco_9 *Bloco_9() const { return fBloco_9.get(); }
    FisEPCBloco_A_Class::TBloco_A *Bloco_A() const { return fBloco_A.get(); }
    FisEPCBloco_C_Class::TBloco_C *Bloco_C() const override { return fBloco_C.get(); }
    FisEPCBloco_D_Class::TBloco_D *Bloco_D() const { return fBloco_D.get(); }
    FisEPCBloco_F_Class::TBloco_F *Bloco_F() const { return fBloco_F.get(); }
    FisEPCBloco_I_Class::TBloco_I *Bloco_I() const { return fBloco_I.get(); }
    FisEPCBloco_M_Class::TBloco_M *Bloco_M() const { return fBloco_M.get(); }
    FisEPCBloco_P_Class::TBloco_P *Bloco_P() const { return fBloco_P.get(); }
    // Block C's handlers, "EventsBloco_C", a sub-component owned by this one.
    FisEPCBloco_C_Events::TEventsBloco_C *EventsBloco_C() const { return fEventsBloco_C; }

    // A block, after the blocks before it that are not yet written.
    void WriteBloco_0() { Escreve(k0); }
    // The records of block A (C) added since the last call; the block is
    // closed with FechaBloco, or when its opener has no data.
    void WriteBloco_A(bool FechaBloco) { Escreve(kA, FechaBloco); }
    void WriteBloco_C(bool FechaBloco) { Escreve(kC, FechaBloco); }
    void WriteBloco_D() { Escreve(kD); }
    void WriteBloco_F() { Escreve(kF); }
    // Only from 2014 on; never written as a prerequisite of another block.
    void WriteBloco_I() { Escreve(kI); }
    void WriteBloco_M() { Escreve(kM); }
    // Left out with data but without an 0145 in block 0.
    void WriteBloco_P() { Escreve(kP); }
    void WriteBloco_1() { Escreve(k1); }
    // Block 9 with the tally, then the file takes its name.
    void WriteBloco_9() { Escreve(k9); }
    // Every block emptied and the openers preset again.
    using TGerador::LimpaRegistros;

private:
    // The links of the chain, in file order.
    enum : int { k0, kA, kC, kD, kF, kI, kM, kP, k1, k9 };

    [[noreturn]] void Falha(const QString &mensagem) const override;
    void Periodo0000(bool inicial, TDateTime value) override;
    // The openers of the blocks that the caller fills start without data.
    void AposLimpar() override;
    SpedBloco9::TRegistro9900List &Linhas9900() override;

#define FIS_SPED_PIS_COFINS_DECLARE_MEMBER(letra, classe) std::unique_ptr<classe> fBloco_##letra;
    FIS_SPED_PIS_COFINS_BLOCOS(FIS_SPED_PIS_COFINS_DECLARE_MEMBER)
#undef FIS_SPED_PIS_COFINS_DECLARE_MEMBER
    FisEPCBloco_C_Events::TEventsBloco_C *fEventsBloco_C = nullptr; // owned as a component
};

} // namespace FisSpedPisCofins
