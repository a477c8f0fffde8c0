#include "fiscalfiles/frm_speed_contrib.h"

#include "fiscalfiles/issuer.h"
#include "fiscalfiles/sped_window_parts.h"
#include "fiscalfiles/typed_dates.h"
#include "data/dm_conexao.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/scope_guard.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <exception>
#include <functional>

namespace {

using T = TfrmSpeedContrib;
using C = TComplementoSpedContrib;

// The edits and drop-downs of the complementary data and what they hold.
const std::pair<QLineEdit *T::*, QString C::*> kTextos[] = {
    {&T::edSuframa, &C::SUFRAMA}, {&T::edRecAnterior, &C::recAnterior}, {&T::edCtaC175, &C::ctaC175}};
const std::pair<QComboBox *T::*, int C::*> kEscolhas[] = {
    {&T::cbSituacao, &C::situacao},    {&T::cbIncidTrib, &C::incidTrib}, {&T::cbIND_APRO_CRED, &C::aproCred},
    {&T::cbCodTipoCTA, &C::codTipoCta}, {&T::cbIndEscri, &C::indEscri}};

TDateTime Dia(const QDateEdit *d) { return FromQDate(d->date()); }

} // namespace

TfrmSpeedContrib::TfrmSpeedContrib(QWidget *owner, QString programa, QString arquivoIni)
    : QDialog(owner), FPrograma(std::move(programa)), FArquivoIni(std::move(arquivoIni))
{
    setObjectName(QStringLiteral("TfrmSpeedContrib"));
    MontarJanela();
    NovoComponente();
    FormCreate();
}

TfrmSpeedContrib::~TfrmSpeedContrib() = default;

void TfrmSpeedContrib::NovoComponente()
{
    FComponente.reset(); // an unfinished file's temporary goes with it
    FComponente = std::make_unique<FisSpedPisCofins::TFisSPEDPisCofins>(nullptr);
    FComponente->SetPath(QStringLiteral("./"));
    FComponente->SetArquivo(QStringLiteral("FisSPEDPisCofins.txt"));
    FComponente->SetOnError([this](const QString &msg) { memoError->appendPlainText(msg); });
}

void TfrmSpeedContrib::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmSpeedContrib::FormCreate()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    btCarregaComplementoClick();
    const TDateTime hoje = Date();
    DtRefIni->setDate(FiscalFiles::ParaQDate(FiscalFiles::PrimeiroDiaDoMes(hoje)));
    DtRefFim->setDate(FiscalFiles::ParaQDate(FiscalFiles::UltimoDiaDoMes(hoje)));
}

void TfrmSpeedContrib::btCloseClick() { close(); }

void TfrmSpeedContrib::btDadosCompClick()
{
    tbsDadosComplementar->setEnabled(true);
    pgPrincipal->setCurrentWidget(tbsDadosComplementar);
    btCarregaComplementoClick();
}

void TfrmSpeedContrib::btCarregaComplementoClick()
{
    MostrarComplemento(LerComplementoSpedContrib(TMemIniFile(FArquivoIni)));
}

void TfrmSpeedContrib::btGravaDComplementoClick()
{
    TMemIniFile ini(FArquivoIni);
    GravarComplemento(ini, Complemento());
    ini.UpdateFile();
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
}

TComplementoSpedContrib TfrmSpeedContrib::Complemento() const
{
    C c;
    for (const auto &[edit, campo] : kTextos)
        c.*campo = (this->*edit)->text();
    for (const auto &[combo, campo] : kEscolhas)
        c.*campo = (this->*combo)->currentIndex();
    c.contador = LerContador(FContador);
    c.naoGera150 = chNaoGera150->isChecked();
    return c;
}

void TfrmSpeedContrib::MostrarComplemento(const TComplementoSpedContrib &c)
{
    for (const auto &[edit, campo] : kTextos)
        (this->*edit)->setText(c.*campo);
    for (const auto &[combo, campo] : kEscolhas)
        (this->*combo)->setCurrentIndex(c.*campo >= 0 && c.*campo < (this->*combo)->count() ? c.*campo : 0);
    MostrarContador(FContador, c.contador);
    chNaoGera150->setChecked(c.naoGera150);
}

void TfrmSpeedContrib::pCarregaMemo()
{
    CarregarArquivo(memoTXT, FComponente->Path() + FComponente->Arquivo());
}

void TfrmSpeedContrib::btGerarClick()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    memoError->clear();
    const SpedContribFill::TPedido p{.ini = Dia(DtRefIni),
                                     .fim = Dia(DtRefFim),
                                     .retificadora = cbTipoArq->currentIndex() == 1,
                                     .versao = cbVersao->currentIndex(),
                                     .comp = Complemento()};
    if (Gerar(p))
        pCarregaMemo();
}

bool TfrmSpeedContrib::Gerar(const SpedContribFill::TPedido &p)
{
    // The controls wait while the file is made.
    setEnabled(false);
    TScopeExit habilitar([this] {
        setEnabled(true);
        cbConcomitante->setEnabled(true);
    });
    const auto falhou = [this](const QString &mensagem) {
        NovoComponente();
        memoTXT->clear();
        ShowMessage(mensagem);
        return false;
    };
    try {
        FComponente->SetPath(FPrograma.endsWith(u'/') ? FPrograma : FPrograma + u'/');
        // The file takes the typed name with or without "Gerar Concomitante".
        FComponente->SetArquivo(edtFile->text());
    } catch (const std::exception &e) {
        return falhou(QString::fromUtf8(e.what()));
    }
    const std::pair<const char *, std::function<void()>> blocos[] = {
        {"0", [&] { fGeraBloco_0(p); }}, {"C", [&] { fGeraBloco_C(p); }}, {"1", [&] { fGeraBloco_1(); }}};
    for (const auto &[letra, gerar] : blocos) {
        try {
            gerar();
        } catch (const std::exception &e) {
            return falhou(QStringLiteral("Erro ao Gerar Bloco ") + QLatin1String(letra) + u'\r' +
                          QString::fromUtf8(e.what()));
        }
    }
    try {
        FComponente->SaveFileTXT();
    } catch (const std::exception &e) {
        return falhou(QString::fromUtf8(e.what()));
    }
    return true;
}

void TfrmSpeedContrib::fGeraBloco_0(const SpedContribFill::TPedido &p)
{
    cbConcomitante->setEnabled(false);
    FComponente->SetDT_INI(DateOf(p.ini));
    FComponente->SetDT_FIN(TDateTime(DateOf(p.fim).Value + EncodeTime(23, 59, 59, 0).Value));
    const bool concomitante = cbConcomitante->isChecked();
    if (concomitante) {
        FComponente->IniciaGeracao();
        pCarregaMemo();
    }
    SpedContribFill::fGeraBloco_0(*FComponente->Bloco_0(), p, FiscalFiles::Emitente(), dmConexao->conexFDB,
                                  dmConexao->adConexao);
    if (concomitante) {
        FComponente->WriteBloco_0();
        pCarregaMemo();
    }
}

void TfrmSpeedContrib::fGeraBloco_C(const SpedContribFill::TPedido &p)
{
    const bool concomitante = cbConcomitante->isChecked();
    SpedContribFill::fGeraBloco_C(*FComponente->Bloco_C(), p, FiscalFiles::Emitente(), dmConexao->conexFDB, [&] {
        if (concomitante)
            FComponente->WriteBloco_C(false);
    });
    if (concomitante) {
        FComponente->WriteBloco_C(true);
        pCarregaMemo();
    }
}

void TfrmSpeedContrib::fGeraBloco_1()
{
    SpedContribFill::fGeraBloco_1(*FComponente->Bloco_1());
    if (cbConcomitante->isChecked()) {
        FComponente->WriteBloco_1();
        pCarregaMemo();
    }
}
