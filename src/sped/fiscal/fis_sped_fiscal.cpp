// The generator: its settings, the chain of the blocks, block C in steps,
// the tally of block 9 and the file's temporary.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_file.h"

#include <QFileInfo>

namespace FisSpedFiscal {

using namespace FisEFDBlocos;

namespace {

const QString kCampoVazio = QStringLiteral("Campo não pode ser vazio!");

bool Desde(TDateTime inicio, int year, int month, int day) { return inicio >= EncodeDate(year, month, day); }

} // namespace

// The tally of block C, in file order; C815 and C880 take the counts of C810 and C870.
#define FIS_SPED_FISCAL_TALLY_C(X, Y)                                                                     \
    X(C100) X(C101) X(C105) X(C110) X(C111) X(C112) X(C113) X(C114) X(C115) X(C116) X(C120) X(C130)     \
    X(C140) X(C141) X(C160) X(C165) X(C170) X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177)     \
    X(C178) X(C179) X(C180) X(C181) X(C185) X(C186) X(C190) X(C191) X(C195) X(C197) X(C300) X(C310)     \
    X(C320) X(C321) X(C330) X(C350) X(C370) X(C380) X(C390) X(C400) X(C405) X(C410) X(C420) X(C425)     \
    X(C430) X(C460) X(C465) X(C470) X(C480) X(C490) X(C495) X(C500) X(C510) X(C590) X(C591) X(C595)     \
    X(C597) X(C600) X(C601) X(C610) X(C690) X(C700) X(C790) X(C791) X(C800) X(C810) Y(C815, C810)       \
    X(C850) X(C860) X(C870) Y(C880, C870) X(C890)
#define FIS_SPED_FISCAL_TALLY_G(X) X(G110) X(G125) X(G126) X(G130) X(G140)
// Block 0 after 0001: 0005, 0015, 0100 (one), then the lists.
#define FIS_SPED_FISCAL_TALLY_0_LISTAS(X)                                                                  \
    X(0150) X(0175) X(0190) X(0200) X(0205) X(0206) X(0210) X(0220) X(0300) X(0305) X(0400) X(0450)     \
    X(0460) X(0500) X(0600)
#define TALLY_ROW(code) Linha(u"" #code, bloco.Registro##code##Count);
#define TALLY_ROW_OF(code, from) Linha(u"" #code, bloco.Registro##from##Count);

TFisSPEDFiscal::TFisSPEDFiscal()
{
    fTXT.SetLinhasBuffer(1000);
    fBloco_0 = std::make_unique<FisEFDBloco_0_Class::TBloco_0>();
    fBloco_1 = std::make_unique<FisEFDBloco_1_Class::TBloco_1>();
    fBloco_B = std::make_unique<FisEFDBloco_B_Class::TBloco_B>();
    fBloco_C = std::make_unique<FisEFDBloco_C_Class::TBloco_C>(this);
    fBloco_D = std::make_unique<FisEFDBloco_D_Class::TBloco_D>();
    fBloco_E = std::make_unique<FisEFDBloco_E_Class::TBloco_E>();
    fBloco_G = std::make_unique<FisEFDBloco_G_Class::TBloco_G>();
    fBloco_H = std::make_unique<FisEFDBloco_H_Class::TBloco_H>();
    fBloco_K = std::make_unique<FisEFDBloco_K_Class::TBloco_K>();
    fBloco_9 = std::make_unique<FisEFDBloco_9_Class::TBloco_9>();
    fBloco_1->SetBloco_0(fBloco_0.get());
    fBloco_B->SetBloco_0(fBloco_0.get());
    fBloco_C->SetBloco_0(fBloco_0.get());
    fBloco_D->SetBloco_0(fBloco_0.get());
    fBloco_E->SetBloco_0(fBloco_0.get());
    fBloco_G->SetBloco_0(fBloco_0.get());
    fBloco_H->SetBloco_0(fBloco_0.get());
    fBloco_K->SetBloco_0(fBloco_0.get());
    fSaida.SetBlocos({fBloco_0.get(), fBloco_B.get(), fBloco_C.get(), fBloco_D.get(), fBloco_E.get(), fBloco_G.get(),
                      fBloco_H.get(), fBloco_K.get(), fBloco_1.get(), fBloco_9.get()});
    fPath = FisUtil::ApplicationPath();
    SetDelimitador(QStringLiteral("|"));
    SetReplaceDelimitador(false);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
    fEventsBloco_0 = std::make_unique<FisEFDBloco_0_Events::TEventsBloco_0>(this);
    fEventsBloco_B = std::make_unique<FisEFDBloco_B_Events::TEventsBloco_B>(this);
    fEventsBloco_C = std::make_unique<FisEFDBloco_C_Events::TEventsBloco_C>();
    fChecksBloco_C = std::make_unique<FisEFDBloco_C_Events::TChecksBloco_C>();
    fEventsBloco_D = std::make_unique<FisEFDBloco_D_Events::TEventsBloco_D>(this);
    fEventsBloco_E = std::make_unique<FisEFDBloco_E_Events::TEventsBloco_E>(this);
}

// A generation left unfinished leaves no temporary file behind (fSaida).
TFisSPEDFiscal::~TFisSPEDFiscal() = default;

// --- Settings, passed on to every block ---

void TFisSPEDFiscal::SetPath(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(kCampoVazio);
    fPath = FisUtil::PathWithDelim(value);
}

void TFisSPEDFiscal::SetArquivo(const QString &value)
{
    if (value == fArquivo)
        return;
    const QFileInfo info(value);
    fArquivo = info.fileName();
    if (value.contains(u'/'))
        SetPath(info.path());
}

void TFisSPEDFiscal::SetDelimitador(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(kCampoVazio);
    fSaida.Ajusta(&TFisTXTClass::SetDelimitador, value);
}

void TFisSPEDFiscal::SetReplaceDelimitador(bool value)
{
    fSaida.Ajusta(&TFisTXTClass::SetReplaceDelimitador, value);
}

void TFisSPEDFiscal::SetTrimString(bool value)
{
    fSaida.Ajusta(&TFisTXTClass::SetTrimString, value);
}

void TFisSPEDFiscal::SetCurMascara(const QString &value)
{
    if (value.isEmpty())
        throw EFisSPEDFiscalException(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    fSaida.Ajusta(&TFisTXTClass::SetCurMascara, value);
}

void TFisSPEDFiscal::SetOnError(TErrorEvent handler)
{
    fSaida.Ajusta(&TFisTXTClass::SetOnError, handler);
}

void TFisSPEDFiscal::SetDT_INI(TDateTime value)
{
    fDT_INI = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_INI(value); });
    fBloco_0->Registro0000()->DT_INI = value;
}

void TFisSPEDFiscal::SetDT_FIN(TDateTime value)
{
    fDT_FIN = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_FIN(value); });
    fBloco_0->Registro0000()->DT_FIN = value;
}

// --- The generation ---

void TFisSPEDFiscal::IniciaGeracao()
{
    if (fInicializado)
        return;
    if (fDT_INI.IsZero())
        throw EFisSPEDFiscalException(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (fDT_FIN.IsZero())
        throw EFisSPEDFiscalException(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (Trim(fArquivo).isEmpty() || Trim(fPath).isEmpty())
        throw EFisSPEDFiscalException(QStringLiteral("Caminho ou nome do arquivo não informado!"));
    fSaida.Inicia(fPath + fArquivo);

    int y, m, d;
    DecodeDate(fDT_INI, y, m, d);
    fTXT.Check(d == 1, QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês "
                                      "informado!"));
    fTXT.Check(fDT_INI <= fDT_FIN, QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    DecodeDate(fDT_FIN, y, m, d);
    fTXT.Check(d == DaysInAMonth(y, m), QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último "
                                                       "dia do mês informado!"));

    fBloco_0->QtdLin() = 0;
    fBloco_1->QtdLin() = 0;
    fBloco_B->QtdLin() = 0;
    fBloco_C->QtdLin() = 0;
    fBloco_D->QtdLin() = 0;
    fBloco_E->QtdLin() = 0;
    fBloco_G->QtdLin() = 0;
    fBloco_H->QtdLin() = 0;
    fBloco_K->QtdLin() = 0;
    fBloco_9->QtdLin() = 0;
    fBloco_9->Registro9999()->QTD_LIN = 0;
    fBloco_9->Registro9900()->Clear();
    fInicializado = true;
}

void TFisSPEDFiscal::SaveFileTXT()
{
    try {
        IniciaGeracao();
        WriteBloco_0();
        WriteBloco_B();
        WriteBloco_C(true);
        WriteBloco_D();
        WriteBloco_E();
        WriteBloco_G();
        WriteBloco_H();
        WriteBloco_K();
        WriteBloco_1();
        WriteBloco_9();
    } catch (...) {
        Termina();
        throw;
    }
    Termina();
}

void TFisSPEDFiscal::CancelaGeracao() { Termina(); }

// Clears every record and ends the generation, every block unwritten (so
// that writing without IniciaGeracao raises); a temporary file left by a
// generation that did not reach 9999 goes too.
void TFisSPEDFiscal::Termina()
{
    LimpaRegistros();
    fSaida.Termina();
    fInicializado = false;
}

void TFisSPEDFiscal::LimpaRegistros()
{
    fSaida.ParaCadaBloco([](FisSped::TFisSPED &bloco) { bloco.LimpaRegistros(); });
    // The new 0000 keeps the period, so that the next file has it.
    fBloco_0->Registro0000()->DT_INI = fDT_INI;
    fBloco_0->Registro0000()->DT_FIN = fDT_FIN;
}

void TFisSPEDFiscal::Linha(QStringView code, int count)
{
    SpedGeracao::Linha(*fBloco_9->Registro9900(), code, count);
}

// --- The blocks in file order ---

void TFisSPEDFiscal::WriteBloco_0()
{
    if (fBloco_0->Gravado())
        return;
    if (!fInicializado)
        throw EFisSPEDFiscalException(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    WriteRegistro0000();
    WriteRegistro0001();
    WriteRegistro0990();
    SpedGeracao::Grava(*fBloco_0);
}

void TFisSPEDFiscal::WriteBloco_B()
{
    if (fBloco_B->Gravado())
        return;
    if (!fBloco_0->Gravado())
        WriteBloco_0();
    if (Desde(fDT_INI, 2019, 1, 1)) {
        WriteRegistroB001();
        WriteRegistroB990();
    }
    SpedGeracao::Grava(*fBloco_B);
}

void TFisSPEDFiscal::WriteBloco_C(bool FechaBloco)
{
    if (fBloco_C->Gravado())
        return;
    if (!fBloco_B->Gravado())
        WriteBloco_B();
    WriteRegistroC001();
    if (fBloco_C->RegistroC001()->IND_MOV == imSemDados)
        FechaBloco = true;
    if (FechaBloco)
        WriteRegistroC990();
    SpedGeracao::Grava(*fBloco_C, FechaBloco);
}

void TFisSPEDFiscal::WriteBloco_D()
{
    if (fBloco_D->Gravado())
        return;
    if (!fBloco_C->Gravado())
        WriteBloco_C(true);
    WriteRegistroD001();
    WriteRegistroD990();
    SpedGeracao::Grava(*fBloco_D);
}

void TFisSPEDFiscal::WriteBloco_E()
{
    if (fBloco_E->Gravado())
        return;
    if (!fBloco_D->Gravado())
        WriteBloco_D();
    WriteRegistroE001();
    WriteRegistroE990();
    SpedGeracao::Grava(*fBloco_E);
}

void TFisSPEDFiscal::WriteBloco_G()
{
    if (fBloco_G->Gravado())
        return;
    if (!fBloco_E->Gravado())
        WriteBloco_E();
    if (Desde(fDT_INI, 2011, 1, 1)) {
        WriteRegistroG001();
        WriteRegistroG990();
    }
    SpedGeracao::Grava(*fBloco_G);
}

void TFisSPEDFiscal::WriteBloco_H()
{
    if (fBloco_H->Gravado())
        return;
    if (!fBloco_G->Gravado())
        WriteBloco_G();
    WriteRegistroH001();
    WriteRegistroH990();
    SpedGeracao::Grava(*fBloco_H);
}

void TFisSPEDFiscal::WriteBloco_K()
{
    if (fBloco_K->Gravado())
        return;
    if (!fBloco_H->Gravado())
        WriteBloco_H();
    if (Desde(fDT_INI, 2016, 1, 1)) {
        WriteRegistroK001();
        WriteRegistroK990();
    }
    SpedGeracao::Grava(*fBloco_K);
}

void TFisSPEDFiscal::WriteBloco_1()
{
    if (fBloco_1->Gravado())
        return;
    if (!fBloco_K->Gravado())
        WriteBloco_K();
    WriteRegistro1001();
    WriteRegistro1990();
    SpedGeracao::Grava(*fBloco_1);
}

void TFisSPEDFiscal::WriteBloco_9()
{
    if (fBloco_9->Gravado())
        return;
    if (!fBloco_1->Gravado())
        WriteBloco_1();
    WriteRegistro9001();
    WriteRegistro9900();
    WriteRegistro9990();
    WriteRegistro9999();
    SpedGeracao::Grava(*fBloco_9);
    // 9999 is in the file: it takes its name, replacing an earlier one.
    fSaida.Conclui();
}

// --- Openers and closers with their tally rows ---

void TFisSPEDFiscal::WriteRegistro0000()
{
    Linha(u"0000", 1);
    fBloco_0->WriteRegistro0000();
}

void TFisSPEDFiscal::WriteRegistro0001()
{
    const auto &bloco = *fBloco_0;
    fBloco_0->WriteRegistro0001();
    Linha(u"0001", 1);
    if (Desde(fDT_INI, 2020, 1, 1) && bloco.Registro0000()->IND_ATIV == atIndustrial)
        Linha(u"0002", 1);
    if (bloco.Registro0001()->IND_MOV != imComDados)
        return;
    TALLY_ROW(0005)
    TALLY_ROW(0015)
    Linha(u"0100", 1);
    FIS_SPED_FISCAL_TALLY_0_LISTAS(TALLY_ROW)
}

void TFisSPEDFiscal::WriteRegistro0990()
{
    Linha(u"0990", 1);
    fBloco_0->WriteRegistro0990();
}

void TFisSPEDFiscal::WriteRegistroB001()
{
    const auto &bloco = *fBloco_B;
    fBloco_B->WriteRegistroB001();
    Linha(u"B001", 1);
    if (bloco.RegistroB001()->IND_MOV == imComDados) {
        FIS_EFD_BLOCO_B_COUNTERS(TALLY_ROW)
    }
}

void TFisSPEDFiscal::WriteRegistroB990()
{
    Linha(u"B990", 1);
    fBloco_B->WriteRegistroB990();
}

void TFisSPEDFiscal::WriteRegistroC001() { fBloco_C->WriteRegistroC001(); }

// The whole block's rows, over all its steps.
void TFisSPEDFiscal::WriteRegistroC990()
{
    const auto &bloco = *fBloco_C;
    Linha(u"C001", 1);
    if (bloco.RegistroC001()->IND_MOV == imComDados) {
        FIS_SPED_FISCAL_TALLY_C(TALLY_ROW, TALLY_ROW_OF)
    }
    Linha(u"C990", 1);
    fBloco_C->WriteRegistroC990();
}

// Blocks D, E, G, H, K and 1: X001 and its rows after it is written, X990 before.
#define DEFINE_OPENER_CLOSER(letra, code001, code990, tally)                              \
    void TFisSPEDFiscal::WriteRegistro##code001()                                         \
    {                                                                                     \
        const auto &bloco = *fBloco_##letra;                                              \
        fBloco_##letra->WriteRegistro##code001();                                         \
        Linha(u"" #code001, 1);                                                           \
        if (bloco.Registro##code001()->IND_MOV == imComDados) {                          \
            tally(TALLY_ROW)                                                              \
        }                                                                                 \
    }                                                                                     \
    void TFisSPEDFiscal::WriteRegistro##code990()                                         \
    {                                                                                     \
        Linha(u"" #code990, 1);                                                           \
        fBloco_##letra->WriteRegistro##code990();                                         \
    }
DEFINE_OPENER_CLOSER(D, D001, D990, FIS_EFD_BLOCO_D_COUNTERS)
DEFINE_OPENER_CLOSER(E, E001, E990, FIS_EFD_BLOCO_E_COUNTERS)
DEFINE_OPENER_CLOSER(G, G001, G990, FIS_SPED_FISCAL_TALLY_G)
DEFINE_OPENER_CLOSER(H, H001, H990, FIS_EFD_BLOCO_H_COUNTERS)
DEFINE_OPENER_CLOSER(K, K001, K990, FIS_EFD_BLOCO_K_COUNTERS)
DEFINE_OPENER_CLOSER(1, 1001, 1990, FIS_EFD_BLOCO_1_COUNTERS)
#undef DEFINE_OPENER_CLOSER

void TFisSPEDFiscal::WriteRegistro9001()
{
    Linha(u"9001", 1);
    fBloco_9->WriteRegistro9001();
}

// The last tally rows (9900 counts its own lines), then the rows.
void TFisSPEDFiscal::WriteRegistro9900()
{
    SpedGeracao::LinhasFinais(*fBloco_9->Registro9900());
    fBloco_9->WriteRegistro9900();
}

void TFisSPEDFiscal::WriteRegistro9990() { fBloco_9->WriteRegistro9990(); }

void TFisSPEDFiscal::WriteRegistro9999()
{
    fBloco_9->Registro9999()->QTD_LIN += fBloco_0->QtdLin() + fBloco_B->QtdLin() + fBloco_C->QtdLin() +
                                         fBloco_D->QtdLin() + fBloco_E->QtdLin() + fBloco_G->QtdLin() +
                                         fBloco_H->QtdLin() + fBloco_K->QtdLin() + fBloco_1->QtdLin() +
                                         fBloco_9->QtdLin();
    fBloco_9->WriteRegistro9999();
}

} // namespace FisSpedFiscal
