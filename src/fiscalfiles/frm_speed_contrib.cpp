/*
 * Builds the window for the PIS/COFINS file, moves its complementary data between the widgets and
 * a plain struct, and runs the generation. btGerarClick gathers the choices into one request and
 * hands Gerar the blocks 0, C and 1 as callbacks. SpedContribFill fills the blocks, the warnings
 * of blocks 0 and C go to memoError, and the write steps go through Concomitante. Block 0 has to
 * run before block C, because it reads the notes into FNotas and block C takes them from there.
 */
#include "fiscalfiles/frm_speed_contrib.h"

#include "fiscalfiles/cnpj_alfa_notices.h"
#include "fiscalfiles/issuer.h"
#include "fiscalfiles/typed_dates.h"
#include "data/dm_conexao.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using T = TfrmSpeedContrib;
using C = TComplementoSpedContrib;

// The edits and drop-downs of the complementary data and what they hold.
const std::pair<QLineEdit *T::*, QString C::*> kTextos[] = {
    {&T::edSuframa, &C::SUFRAMA}, {&T::edRecAnterior, &C::recAnterior}, {&T::edCtaC175, &C::ctaC175}};
// What is kept of a drop-down is its index, not its text. Complemento and MostrarComplemento both
// walk these tables, so a pair added here is read and shown without further code.
const std::pair<QComboBox *T::*, int C::*> kEscolhas[] = {
    {&T::cbSituacao, &C::situacao},    {&T::cbIncidTrib, &C::incidTrib}, {&T::cbIND_APRO_CRED, &C::aproCred},
    {&T::cbCodTipoCTA, &C::codTipoCta}, {&T::cbIndEscri, &C::indEscri}};

} // namespace

TfrmSpeedContrib::TfrmSpeedContrib(QWidget *owner, QString programa, QString arquivoIni)
    : TJanelaSped(owner, std::move(programa), std::move(arquivoIni),
                  QStringLiteral("SPEED CONTRIBUIÇÃO [PIS-COFINS]"), QStringLiteral("SpedContrib.txt"))
{
    setObjectName(QStringLiteral("TfrmSpeedContrib"));
    Periodo()->addStretch();
    // The last argument is the index chosen at the start: counted from zero, 6 is "3.20".
    // btGerarClick passes the index on as versao, so the order of the entries matters.
    cbVersao = Lista(this, {"1.00", "1.01", "2.00", "2.01", "2.02", "3.10", "3.20"}, 6);
    Opcoes()->addWidget(cbVersao, 2, 2);
    Concluir(MontarPaginaComplementar());
    FComponente.SetArquivo(QStringLiteral("FisSPEDPisCofins.txt"));
}

TfrmSpeedContrib::~TfrmSpeedContrib() = default;

TDateTime TfrmSpeedContrib::DiaDoPeriodoInicial() const
{
    // The day before the first of this month is the last day of the month before; in January that
    // is 31 December of the previous year.
    return TDateTime(FiscalFiles::PrimeiroDiaDoMes(Date()).Value - 1);
}

void TfrmSpeedContrib::CarregarComplemento(const TMemIniFile &ini) { MostrarComplemento(LerComplementoSpedContrib(ini)); }

// The leading :: is needed: inside the class the plain name finds this one-argument member, which
// hides the free function.
void TfrmSpeedContrib::GravarComplemento(TMemIniFile &ini) const { ::GravarComplemento(ini, Complemento()); }

void TfrmSpeedContrib::MostrarErro(const QString &mensagem)
{
    memoTXT->clear();
    ShowMessage(mensagem);
}

TComplementoSpedContrib TfrmSpeedContrib::Complemento() const
{
    C c;
    for (const auto &[edit, campo] : kTextos)
        c.*campo = (this->*edit)->text();
    for (const auto &[combo, campo] : kEscolhas)
        c.*campo = (this->*combo)->currentIndex();
    c.contador = Contador();
    c.naoGera150 = chNaoGera150->isChecked();
    return c;
}

void TfrmSpeedContrib::MostrarComplemento(const TComplementoSpedContrib &c)
{
    for (const auto &[edit, campo] : kTextos)
        (this->*edit)->setText(c.*campo);
    // An index outside the list would leave the drop-down without a choice, so it becomes the
    // first entry. With the two entries of cbIndEscri, 1 is kept, while 2 or -1 gives 0.
    for (const auto &[combo, campo] : kEscolhas)
        (this->*combo)->setCurrentIndex(c.*campo >= 0 && c.*campo < (this->*combo)->count() ? c.*campo : 0);
    MostrarContador(c.contador);
    chNaoGera150->setChecked(c.naoGera150);
}

void TfrmSpeedContrib::btGerarClick()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    memoError->clear();
    // Taken once, so that the blocks work from the same period and choices. The callbacks hold it
    // by reference and are valid only until this method returns.
    const SpedContribFill::TPedido p{.ini = Dia(DtRefIni),
                                     .fim = Dia(DtRefFim),
                                     .retificadora = cbTipoArq->currentIndex() == 1,
                                     .versao = cbVersao->currentIndex(),
                                     .comp = Complemento()};
    // The file takes the typed name with or without "Gerar Concomitante".
    if (!Gerar({{"0", [&] { fGeraBloco_0(p); }}, {"C", [&] { fGeraBloco_C(p); }}, {"1", [&] { fGeraBloco_1(); }}}))
        return;
    pCarregaMemo();
    if (ComAvisos())
        ShowMessage(MensagemComAvisos());
}

void TfrmSpeedContrib::Avisar(const QStringList &avisos)
{
    for (const QString &aviso : avisos)
        memoError->appendPlainText(aviso);
}

void TfrmSpeedContrib::fGeraBloco_0(const SpedContribFill::TPedido &p)
{
    IniciaBloco0(p.ini, p.fim);
    // Replaces the notes of an earlier run before the fill uses them.
    FNotas = NFeEmitidas::DoPeriodo(dmConexao->conexFDB, FiscalFiles::Emitente(), FiscalFiles::ParaQDate(p.ini),
                                    FiscalFiles::ParaQDate(p.fim));
    Avisar(SpedContribFill::fGeraBloco_0(*FComponente.Bloco_0(), p, FNotas, FiscalFiles::Emitente(),
                                         dmConexao->conexFDB, dmConexao->adConexao));
    // Comes after the fill, since it looks at the records block 0 now holds.
    Avisar(AvisosCNPJAlfanumerico(*FComponente.Bloco_0()));
    Concomitante([this] { FComponente.WriteBloco_0(); });
}

void TfrmSpeedContrib::fGeraBloco_C(const SpedContribFill::TPedido &p)
{
    // Read once, so the choice cannot change halfway through the fill. The callback writes with
    // false while the block is still being filled; the call with true below is the last write.
    const bool concomitante = cbConcomitante->isChecked();
    Avisar(SpedContribFill::fGeraBloco_C(*FComponente.Bloco_C(), p, FNotas, FiscalFiles::Emitente(),
                                         dmConexao->conexFDB, [&] {
                                             if (concomitante)
                                                 FComponente.WriteBloco_C(false);
                                         }));
    Concomitante([this] { FComponente.WriteBloco_C(true); });
}

void TfrmSpeedContrib::fGeraBloco_1()
{
    SpedContribFill::fGeraBloco_1(*FComponente.Bloco_1());
    Concomitante([this] { FComponente.WriteBloco_1(); });
}
