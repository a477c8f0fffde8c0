/*
 * Builds the window for the ICMS/IPI file, exchanges its complementary data with a plain struct,
 * and runs the generation. btGerarClick first refuses a period or due day that cannot be used,
 * then hands Gerar the blocks 0, C, E, H and 1 as callbacks. The blocks depend on each other
 * through members: block 0 reads FDocumentos, block C uses them and leaves its totals in
 * FApuracao, and block E works from those and leaves the obligations without a code in fSemCodigo.
 * That order must be kept.
 */
#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/cnpj_alfa_notices.h"
#include "fiscalfiles/issuer.h"
#include "fiscal/core/convert_error.h"
#include "fiscalfiles/sped_fiscal_rules.h"
#include "data/dm_conexao.h"
#include "issuing/issuing_service.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using T = TfrmSpeedFiscal;
using C = TComplementoSpedFiscal;

// The edits and drop-downs of the complementary data and what they hold.
const std::pair<QLineEdit *T::*, QString C::*> kTextos[] = {
    {&T::edSuframa, &C::SUFRAMA},          {&T::edCPF_REG0100, &C::CPF_REG0000},
    {&T::edCtaC170, &C::ctaC170},          {&T::edCtaH010, &C::ctaH010},
    {&T::edCartNomeEmp, &C::cartNome},     {&T::edCartaoEndereco, &C::cartEnd},
    {&T::edCartCNPJ, &C::cartCNPJ},        {&T::edCartCPF, &C::cartCPF},
    {&T::edCartCodMun, &C::cartCodMun},    {&T::edCodRec, &C::codRec},
    {&T::edCodRecST, &C::codRecST},        {&T::edDiaVcto, &C::diaVcto},
};
// These are two-way choices held as 0 or 1; Complemento and MostrarComplemento rely on that when
// they limit the values.
const std::pair<QComboBox *T::*, int C::*> kEscolhas[] = {
    {&T::cbAverbacaoExp, &C::r1100}, {&T::cbCreditICMS, &C::r1200}, {&T::cb1600, &C::r1600},
    {&T::cb1400, &C::r1400},         {&T::cb1700, &C::r1700},
    {&T::cbH010SemCusto, &C::h010SemCusto},
};

} // namespace

TfrmSpeedFiscal::TfrmSpeedFiscal(QWidget *owner, QString programa, QString arquivoIni)
    : TJanelaSped(owner, std::move(programa), std::move(arquivoIni), QStringLiteral("SPEED FISCAL [ICMS-IPI]"),
                  QStringLiteral("SpedFiscal.txt"))
{
    setObjectName(QStringLiteral("TfrmSpeedFiscal"));
    // setWindowFlags replaces the flags set before, so both are named here. Done before the window
    // is shown, as changing the flags of a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The 1 is the index chosen at the start, "Perfil B". The index is what the request carries as
    // perfil, so the order of the entries matters.
    cbPerfil = Lista(this, {QStringLiteral("Perfil A"), QStringLiteral("Perfil B"), QStringLiteral("Perfil C"),
                            QStringLiteral("Outros")}, 1);
    chInventario = new QCheckBox(QStringLiteral("Gerar Inventario"), this);
    Opcoes()->addWidget(chInventario, 1, 2);
    Opcoes()->addWidget(new QLabel(QStringLiteral("Perfil"), this), 3, 0);
    Opcoes()->addWidget(cbPerfil, 3, 1);
    // Comes last, when the options above are already in place and the complementary page has its
    // widgets.
    Concluir(MontarPaginaComplementar());
}

TfrmSpeedFiscal::~TfrmSpeedFiscal() = default;

void TfrmSpeedFiscal::CarregarComplemento(const TMemIniFile &ini) { MostrarComplemento(LerComplementoSpedFiscal(ini)); }

void TfrmSpeedFiscal::GravarComplemento(TMemIniFile &ini) const { ::GravarComplemento(ini, Complemento()); }

// Returns the reason why the due day is not accepted, or an empty string when it is. The converted
// day itself is dropped; the call is made just to see whether it throws.
QString TfrmSpeedFiscal::ComplementoRecusado() const
{
    try {
        DiaVencimento(edDiaVcto->text());
    } catch (const EConvertError &e) {
        return e.Message();
    }
    return QString();
}

void TfrmSpeedFiscal::MostrarErro(const QString &mensagem)
{
    MessageBox(mensagem, QStringLiteral("Erro"), mtError, {mbOK});
}

void TfrmSpeedFiscal::Avisar(const QStringList &avisos)
{
    for (const QString &aviso : avisos)
        memoError->appendPlainText(aviso);
}

TComplementoSpedFiscal TfrmSpeedFiscal::Complemento() const
{
    C c;
    for (const auto &[edit, campo] : kTextos)
        c.*campo = (this->*edit)->text();
    // A drop-down without a choice has index -1, which is taken as 0, the first entry.
    for (const auto &[combo, campo] : kEscolhas)
        c.*campo = qMax(0, (this->*combo)->currentIndex());
    c.contador = Contador();
    c.naoGera150 = chNaoGera150->isChecked();
    return c;
}

void TfrmSpeedFiscal::MostrarComplemento(const TComplementoSpedFiscal &c)
{
    for (const auto &[edit, campo] : kTextos)
        (this->*edit)->setText(c.*campo);
    // Just 1 selects the second entry; any other stored number, such as 2 or -1, shows the first
    // one.
    for (const auto &[combo, campo] : kEscolhas)
        (this->*combo)->setCurrentIndex(c.*campo == 1 ? 1 : 0);
    MostrarContador(c.contador);
    chNaoGera150->setChecked(c.naoGera150);
}

void TfrmSpeedFiscal::btGerarClick()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
    memoError->clear();
    // Taken once, so that the checks and the blocks see the same period and choices. The callbacks
    // hold it by reference and are valid only until this method returns.
    const SpedFiscalFill::TPedido p{.ini = Dia(DtRefIni),
                                    .fim = Dia(DtRefFim),
                                    .substituto = cbTipoArq->currentIndex() == 1,
                                    .perfil = cbPerfil->currentIndex(),
                                    .inventario = chInventario->isChecked(),
                                    .comp = Complemento()};
    // An empty string means no objection. Both checks are evaluated before the loop starts, and
    // the first one with a text is shown. This runs before Gerar, so a refused period starts no
    // block.
    for (const QString &recusa : {fAvisoSemLeiaute(p.ini, p.fim), fAvisoDoisLeiautes(p.ini, p.fim)})
        if (!recusa.isEmpty()) {
            MostrarErro(recusa);
            return;
        }
    // Checked here so that a bad due day is reported in its own words before any block is started.
    if (const QString recusa = ComplementoRecusado(); !recusa.isEmpty()) {
        MostrarErro(recusa);
        return;
    }
    // Cleared because the list lives in the window: names from an earlier run must not reach the
    // message of this one.
    fSemCodigo.clear();
    if (!Gerar({{"0", [&] { fGeraBloco_0(p); }},
                {"C", [&] { fGeraBloco_C(p); }},
                {"E", [&] { fGeraBloco_E(p); }},
                {"H", [&] { fGeraBloco_H(p); }},
                {"1", [&] { fGeraBloco_1(p); }}}))
        return;
    pCarregaMemo();
    // An obligation without its revenue code: the validator refuses the file as it stands.
    const QString recusado = fSemCodigo.isEmpty()
                                 ? QString()
                                 : QStringLiteral("COMO ESTÁ, O ARQUIVO SERÁ RECUSADO PELO VALIDADOR: %1 SEM "
                                                  "CÓDIGO DE RECEITA (COD_REC)")
                                       .arg(fSemCodigo.join(QStringLiteral(", ")));
    // The sentence about missing codes goes into the message with warnings; when fSemCodigo is
    // empty, recusado is empty too. Several names are joined by commas.
    ShowMessage(ComAvisos() ? MensagemComAvisos(recusado)
                            : QStringLiteral("ARQUIVO GERADO COM SUCESSO!\r") + FisSPEDFiscal.Path() +
                                  FisSPEDFiscal.Arquivo());
}

void TfrmSpeedFiscal::fGeraBloco_0(const SpedFiscalFill::TPedido &p)
{
    IniciaBloco0(p.ini, p.fim);
    // Read before the fill, which needs the documents too. Block C later uses the same list, so
    // both blocks speak of the same documents.
    FDocumentos = SpedFiscalFill::LerDocumentos(dmConexao->conexFDB, FiscalFiles::Emitente(), p);
    Avisar(SpedFiscalFill::fGeraBloco_0(*FisSPEDFiscal.Bloco_0(), p, FDocumentos, FiscalFiles::Emitente(),
                                        dmConexao->conexFDB, dmConexao->adConexao));
    // Looks at the records of block 0, so it has to follow the fill.
    Avisar(AvisosCNPJAlfanumerico(*FisSPEDFiscal.Bloco_0()));
    Concomitante([this] { FisSPEDFiscal.WriteBloco_0(); });
}

void TfrmSpeedFiscal::fGeraBloco_C(const SpedFiscalFill::TPedido &p)
{
    // Emptied before the call: if the fill throws, the assignment below never happens, and the
    // totals of an earlier run would otherwise remain.
    FApuracao = {};
    FApuracao = SpedFiscalFill::fGeraBloco_C(*FisSPEDFiscal.Bloco_C(), p, FDocumentos, FiscalFiles::Emitente(),
                                             dmConexao->conexFDB);
    Avisar(FApuracao.avisos);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_C(true); });
}

void TfrmSpeedFiscal::fGeraBloco_E(const SpedFiscalFill::TPedido &p)
{
    // Works on the totals block C has just left in FApuracao, so it cannot run ahead of it.
    const TObrigacoes obrigacoes =
        SpedFiscalFill::fGeraBloco_E(*FisSPEDFiscal.Bloco_E(), FApuracao, p, FiscalFiles::Emitente());
    Avisar(obrigacoes.avisos);
    // Kept in the window for btGerarClick, which builds the closing message after the blocks are
    // done.
    fSemCodigo = obrigacoes.semCodigo;
    Concomitante([this] { FisSPEDFiscal.WriteBloco_E(); });
}

void TfrmSpeedFiscal::fGeraBloco_H(const SpedFiscalFill::TPedido &p)
{
    // The fill is called with or without the inventory and receives the choice through p; its
    // warnings are listed in both cases.
    Avisar(SpedFiscalFill::fGeraBloco_H(*FisSPEDFiscal.Bloco_H(), p, dmConexao->conexFDB, dmConexao->adConexao));
    // Without the inventory, no write step is handed on for this block.
    if (p.inventario)
        Concomitante([this] { FisSPEDFiscal.WriteBloco_H(); });
}

void TfrmSpeedFiscal::fGeraBloco_1(const SpedFiscalFill::TPedido &p)
{
    SpedFiscalFill::fGeraBloco_1(*FisSPEDFiscal.Bloco_1(), p, FiscalFiles::Emitente(), dmConexao->conexFDB);
    Concomitante([this] { FisSPEDFiscal.WriteBloco_1(); });
}
