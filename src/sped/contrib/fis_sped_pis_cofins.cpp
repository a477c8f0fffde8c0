// The generator: its settings, the chain of the blocks, blocks A and C in
// steps, the tally of block 9 and the file's temporary.
#include "sped/contrib/fis_sped_pis_cofins.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_file.h"

#include <QFileInfo>

#include <initializer_list>
#include <stdexcept>

namespace FisSpedPisCofins {

using namespace FisEPCBlocos;

namespace {

[[noreturn]] void Raise(const QString &message) { throw std::runtime_error(message.toStdString()); }

// Block I has its place in the file from 2014 on.
bool ComBlocoI(TDateTime inicio) { return inicio >= EncodeDate(2014, 1, 1); }

} // namespace

#define TALLY_ROW(code) Linha(u"" #code, bloco.Registro##code##Count);

TFisSPEDPisCofins::TFisSPEDPisCofins(TComponent *AOwner) : TFisComponent(AOwner)
{
    fTXT.SetLinhasBuffer(1000);
#define CREATE_BLOCO(letra, classe) fBloco_##letra = std::make_unique<classe>();
    FIS_SPED_PIS_COFINS_BLOCOS(CREATE_BLOCO)
#undef CREATE_BLOCO
    fSaida.SetBlocos({fBloco_0.get(), fBloco_A.get(), fBloco_C.get(), fBloco_D.get(), fBloco_F.get(), fBloco_I.get(),
                      fBloco_M.get(), fBloco_P.get(), fBloco_1.get(), fBloco_9.get()});
    IniciaDados();
    fBloco_1->Bloco_0 = fBloco_0.get();
    fBloco_A->Bloco_0 = fBloco_0.get();
    fBloco_C->Bloco_0 = fBloco_0.get();
    fBloco_D->Bloco_0 = fBloco_0.get();
    fBloco_F->Bloco_0 = fBloco_0.get();
    fBloco_I->Bloco_0 = fBloco_0.get();
    fBloco_M->Bloco_0 = fBloco_0.get();
    fBloco_P->Bloco_0 = fBloco_0.get();
    SetPath(FisUtil::ApplicationPath());
    SetDelimitador(QStringLiteral("|"));
    SetReplaceDelimitador(false);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
    fEventsBloco_C = new FisEPCBloco_C_Events::TEventsBloco_C(this);
    fEventsBloco_C->SetName(QStringLiteral("EventsBloco_C"));
    fEventsBloco_C->SetSubComponent(true);
}

// The events go first, while the block-C writer they read still exists.
TFisSPEDPisCofins::~TFisSPEDPisCofins() { Destroying(); }

// --- Settings, passed on to every block ---

void TFisSPEDPisCofins::SetPath(const QString &value)
{
    const QString path = Trim(value);
    fPath = path.isEmpty() ? path : FisUtil::PathWithDelim(path);
}

void TFisSPEDPisCofins::SetArquivo(const QString &value)
{
    if (value == fArquivo)
        return;
    const QFileInfo info(value);
    fArquivo = info.fileName();
    if (value.contains(u'/'))
        SetPath(info.path());
}

void TFisSPEDPisCofins::SetDelimitador(const QString &value)
{
    fSaida.Ajusta(&TFisTXTClass::SetDelimitador, value);
}

void TFisSPEDPisCofins::SetReplaceDelimitador(bool value)
{
    fSaida.Ajusta(&TFisTXTClass::SetReplaceDelimitador, value);
}

void TFisSPEDPisCofins::SetTrimString(bool value)
{
    fSaida.Ajusta(&TFisTXTClass::SetTrimString, value);
}

void TFisSPEDPisCofins::SetCurMascara(const QString &value)
{
    fSaida.Ajusta(&TFisTXTClass::SetCurMascara, value);
}

void TFisSPEDPisCofins::SetOnError(TErrorEvent handler)
{
    fSaida.Ajusta(&TFisTXTClass::SetOnError, handler);
}

void TFisSPEDPisCofins::SetDT_INI(TDateTime value)
{
    fDT_INI = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_INI(value); });
    fBloco_0->Registro0000()->DT_INI = value;
}

void TFisSPEDPisCofins::SetDT_FIN(TDateTime value)
{
    fDT_FIN = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_FIN(value); });
    fBloco_0->Registro0000()->DT_FIN = value;
}

// --- The generation ---

// The openers of the blocks that the caller fills start without data.
void TFisSPEDPisCofins::IniciaDados()
{
    fBloco_A->RegistroA001()->IND_MOV = imSemDados;
    fBloco_C->RegistroC001()->IND_MOV = imSemDados;
    fBloco_D->RegistroD001()->IND_MOV = imSemDados;
    fBloco_F->RegistroF001()->IND_MOV = imSemDados;
    fBloco_I->RegistroI001()->IND_MOV = imSemDados;
    fBloco_M->RegistroM001()->IND_MOV = imSemDados;
    fBloco_P->RegistroP001()->IND_MOV = imSemDados;
    fBloco_1->Registro1001()->IND_MOV = imSemDados;
}

void TFisSPEDPisCofins::IniciaGeracao()
{
    if (fInicializado)
        return;
    if (fDT_INI.IsZero())
        Raise(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (fDT_FIN.IsZero())
        Raise(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (Trim(fArquivo).isEmpty() || Trim(fPath).isEmpty())
        Raise(QStringLiteral("Caminho ou nome do arquivo não informado!"));

    fSaida.Inicia(fPath + fArquivo);

    int y, m, d;
    DecodeDate(fDT_INI, y, m, d);
    fTXT.Check(d == 1, QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês "
                                      "informado!"));
    fTXT.Check(fDT_INI <= fDT_FIN, QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    const TDateTime hoje = Date();
    fTXT.Check(fDT_FIN <= hoje, QStringLiteral("CHECAGEM INICIAL: A data final \"%1\" não pode ser superior a data "
                                               "atual \"%2\"!")
                                    .arg(FisUtil::FormatDateBr(fDT_FIN), FisUtil::FormatDateBr(hoje)));
    DecodeDate(fDT_FIN, y, m, d);
    fTXT.Check(d == DaysInAMonth(y, m), QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último "
                                                       "dia do mês informado!"));

    fBloco_0->QtdLin() = 0;
    fBloco_1->QtdLin() = 0;
    fBloco_A->QtdLin() = 0;
    fBloco_C->QtdLin() = 0;
    fBloco_D->QtdLin() = 0;
    fBloco_F->QtdLin() = 0;
    fBloco_I->QtdLin() = 0;
    fBloco_M->QtdLin() = 0;
    fBloco_P->QtdLin() = 0;
    fBloco_9->QtdLin() = 0;
    fBloco_9->Registro9999()->QTD_LIN = 0;
    fBloco_9->Registro9900()->Clear();
    fInicializado = true;
}

void TFisSPEDPisCofins::SaveFileTXT()
{
    try {
        IniciaGeracao();
        WriteBloco_0();
        if (fBloco_A->RegistroA001()->IND_MOV == imComDados)
            WriteBloco_A(true);
        if (fBloco_C->RegistroC001()->IND_MOV == imComDados)
            WriteBloco_C(true);
        if (fBloco_D->RegistroD001()->IND_MOV == imComDados)
            WriteBloco_D();
        if (fBloco_F->RegistroF001()->IND_MOV == imComDados)
            WriteBloco_F();
        if (fBloco_I->RegistroI001()->IND_MOV == imComDados)
            WriteBloco_I();
        if (fBloco_M->RegistroM001()->IND_MOV == imComDados)
            WriteBloco_M();
        if (fBloco_P->RegistroP001()->IND_MOV == imComDados)
            WriteBloco_P();
        if (fBloco_1->Registro1001()->IND_MOV == imComDados)
            WriteBloco_1();
        WriteBloco_9();
    } catch (...) {
        Termina();
        throw;
    }
    Termina();
}

// Clears every record, ends the generation with every block unwritten (so
// that writing without IniciaGeracao raises) and removes the temporary of a
// file that did not reach 9999.
void TFisSPEDPisCofins::Termina()
{
    LimpaRegistros();
    fSaida.Termina();
    fInicializado = false;
}

void TFisSPEDPisCofins::LimpaRegistros()
{
    fSaida.ParaCadaBloco([](FisSped::TFisSPED &bloco) { bloco.LimpaRegistros(); });
    IniciaDados();
}

void TFisSPEDPisCofins::Linha(QStringView code, int count)
{
    SpedGeracao::Linha(*fBloco_9->Registro9900(), code, count);
}

// --- The blocks, each after the one before it ---

void TFisSPEDPisCofins::WriteBloco_0()
{
    if (!fInicializado)
        Raise(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    if (fBloco_0->Gravado())
        return;
    WriteRegistro0000();
    WriteRegistro0001();
    WriteRegistro0990();
    SpedGeracao::Grava(*fBloco_0);
}

void TFisSPEDPisCofins::WriteBloco_A(bool FechaBloco)
{
    if (fBloco_A->Gravado())
        return;
    if (!fBloco_0->Gravado())
        WriteBloco_0();
    WriteRegistroA001();
    if (fBloco_A->RegistroA001()->IND_MOV == imSemDados)
        FechaBloco = true;
    if (FechaBloco)
        WriteRegistroA990();
    SpedGeracao::Grava(*fBloco_A, FechaBloco);
}

void TFisSPEDPisCofins::WriteBloco_C(bool FechaBloco)
{
    if (fBloco_C->Gravado())
        return;
    if (!fBloco_A->Gravado())
        WriteBloco_A(true);
    WriteRegistroC001();
    if (fBloco_C->RegistroC001()->IND_MOV == imSemDados)
        FechaBloco = true;
    if (FechaBloco)
        WriteRegistroC990();
    SpedGeracao::Grava(*fBloco_C, FechaBloco);
}

void TFisSPEDPisCofins::WriteBloco_D()
{
    if (fBloco_D->Gravado())
        return;
    if (!fBloco_C->Gravado())
        WriteBloco_C(true);
    WriteRegistroD001();
    WriteRegistroD990();
    SpedGeracao::Grava(*fBloco_D);
}

void TFisSPEDPisCofins::WriteBloco_F()
{
    if (fBloco_F->Gravado())
        return;
    if (!fBloco_D->Gravado())
        WriteBloco_D();
    WriteRegistroF001();
    WriteRegistroF990();
    SpedGeracao::Grava(*fBloco_F);
}

void TFisSPEDPisCofins::WriteBloco_I()
{
    if (fBloco_I->Gravado() || !ComBlocoI(fDT_INI))
        return;
    if (!fBloco_F->Gravado())
        WriteBloco_F();
    WriteRegistroI001();
    WriteRegistroI990();
    SpedGeracao::Grava(*fBloco_I);
}

void TFisSPEDPisCofins::WriteBloco_M()
{
    if (fBloco_M->Gravado())
        return;
    if (!fBloco_F->Gravado())
        WriteBloco_F();
    WriteRegistroM001();
    WriteRegistroM990();
    SpedGeracao::Grava(*fBloco_M);
}

void TFisSPEDPisCofins::WriteBloco_P()
{
    if (fBloco_P->Gravado())
        return;
    if (!fBloco_M->Gravado())
        WriteBloco_M();
    if (fBloco_P->RegistroP001()->IND_MOV == imComDados && fBloco_0->Registro0145Count == 0)
        return;
    WriteRegistroP001();
    WriteRegistroP990();
    SpedGeracao::Grava(*fBloco_P);
}

void TFisSPEDPisCofins::WriteBloco_1()
{
    if (fBloco_1->Gravado())
        return;
    if (!fBloco_P->Gravado())
        WriteBloco_P();
    WriteRegistro1001();
    WriteRegistro1990();
    SpedGeracao::Grava(*fBloco_1);
}

void TFisSPEDPisCofins::WriteBloco_9()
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
    fSaida.Conclui();
}

// --- The openers and closers with their tally rows ---

void TFisSPEDPisCofins::WriteRegistro0000()
{
    Linha(u"0000", 1);
    fBloco_0->WriteRegistro0000();
}

void TFisSPEDPisCofins::WriteRegistro0001()
{
    fBloco_0->WriteRegistro0001();
    Linha(u"0001", 1);
    if (fBloco_0->Registro0001()->IND_MOV == imComDados) {
        const auto &bloco = *fBloco_0;
        FIS_EPC_BLOCO_0_COUNTERS(TALLY_ROW)
    }
}

void TFisSPEDPisCofins::WriteRegistro0990()
{
    fBloco_0->WriteRegistro0990();
    Linha(u"0990", 1);
}

// Blocks A and C: their rows all at closing.
void TFisSPEDPisCofins::WriteRegistroA001() { fBloco_A->WriteRegistroA001(); }

void TFisSPEDPisCofins::WriteRegistroA990()
{
    Linha(u"A001", 1);
    if (fBloco_A->RegistroA001()->IND_MOV == imComDados) {
        const auto &bloco = *fBloco_A;
        FIS_EPC_BLOCO_A_COUNTERS(TALLY_ROW)
    }
    fBloco_A->WriteRegistroA990();
    Linha(u"A990", 1);
}

void TFisSPEDPisCofins::WriteRegistroC001() { fBloco_C->WriteRegistroC001(); }

void TFisSPEDPisCofins::WriteRegistroC990()
{
    Linha(u"C001", 1);
    if (fBloco_C->RegistroC001()->IND_MOV == imComDados) {
        const auto &bloco = *fBloco_C;
        FIS_EPC_BLOCO_C_COUNTERS(TALLY_ROW)
    }
    fBloco_C->WriteRegistroC990();
    Linha(u"C990", 1);
}

// The other blocks: the opener's row, with data its children's rows.
#define FIS_SPED_PIS_COFINS_OPENER_CLOSER(letra, counters)                                          \
    void TFisSPEDPisCofins::WriteRegistro##letra##001()                                               \
    {                                                                                                 \
        Linha(u"" #letra "001", 1);                                                                   \
        fBloco_##letra->WriteRegistro##letra##001();                                                  \
        if (fBloco_##letra->Registro##letra##001()->IND_MOV == imComDados) {                          \
            const auto &bloco = *fBloco_##letra;                                                      \
            counters(TALLY_ROW)                                                                       \
        }                                                                                             \
    }                                                                                                 \
    void TFisSPEDPisCofins::WriteRegistro##letra##990()                                               \
    {                                                                                                 \
        fBloco_##letra->WriteRegistro##letra##990();                                                  \
        Linha(u"" #letra "990", 1);                                                                   \
    }
FIS_SPED_PIS_COFINS_OPENER_CLOSER(D, FIS_EPC_BLOCO_D_COUNTERS)
FIS_SPED_PIS_COFINS_OPENER_CLOSER(F, FIS_EPC_BLOCO_F_COUNTERS)
FIS_SPED_PIS_COFINS_OPENER_CLOSER(I, FIS_EPC_BLOCO_I_COUNTERS)
FIS_SPED_PIS_COFINS_OPENER_CLOSER(M, FIS_EPC_BLOCO_M_COUNTERS)
FIS_SPED_PIS_COFINS_OPENER_CLOSER(P, FIS_EPC_BLOCO_P_COUNTERS)
FIS_SPED_PIS_COFINS_OPENER_CLOSER(1, FIS_EPC_BLOCO_1_COUNTERS)
#undef FIS_SPED_PIS_COFINS_OPENER_CLOSER

void TFisSPEDPisCofins::WriteRegistro9001()
{
    Linha(u"9001", 1);
    fBloco_9->WriteRegistro9001();
}

// The last tally rows (9900 counts its own lines), then the rows.
void TFisSPEDPisCofins::WriteRegistro9900()
{
    SpedGeracao::LinhasFinais(*fBloco_9->Registro9900());
    fBloco_9->WriteRegistro9900();
}

void TFisSPEDPisCofins::WriteRegistro9990() { fBloco_9->WriteRegistro9990(); }

// Every line of the file, 9999 itself included (it is counted in 9990's lines).
void TFisSPEDPisCofins::WriteRegistro9999()
{
    int total = fBloco_0->QtdLin() + fBloco_1->QtdLin() + fBloco_A->QtdLin() + fBloco_C->QtdLin() +
                fBloco_D->QtdLin() + fBloco_F->QtdLin() + fBloco_M->QtdLin() + fBloco_P->QtdLin() +
                fBloco_9->QtdLin();
    if (ComBlocoI(fDT_INI))
        total += fBloco_I->QtdLin();
    fBloco_9->Registro9999()->QTD_LIN = total;
    fBloco_9->WriteRegistro9999();
}

} // namespace FisSpedPisCofins
