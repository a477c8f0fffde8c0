// Test support of the road tests that type notes into the NF-e entry window
// and send them through the issuing service to the local authority: the
// window set up for it, a field typed over, a product opened through its
// panels, the save answered and waited for, and a fixture with the issuer
// and a customer.
//
//   TfrmVenda frm(dm.conexFDB, u"SP"_s);
//   const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
//   NFeRoad::Digita(frm.edCFOP_COD, u"5102"_s);
//   NFeRoad::Abre(frm, u"1"_s);  NFeItemsTest::Registra(frm, u"3"_s, QString());
//   NFeRoad::SalvaAutorizada(frm);
#pragma once

#include "issuing/nfe_entry/frm_venda_items_test_support.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/ui/offscreen_app_test_support.h"
#include "testing/test_paths.h"

#include <QComboBox>
#include <QHash>
#include <QProcess>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>

namespace NFeRoad {

// A decimal as any of the far ends writes it ("29.77", "29,77") in cents.
inline qint64 Centavos(const QString &valor)
{
    return std::llround(QString(valor).trimmed().replace(u',', u'.').toDouble() * 100);
}

// One value of the file by xmllint's XPath (names without their namespace,
// each may carry a position: "det[2]/imposto"): the text of the first
// element at the path, "" when there is none.
inline QString XPath(const QString &arquivo, const QString &caminho)
{
    QStringList passos;
    for (const QString &passo : caminho.split(u'/')) {
        const qsizetype posicao = passo.indexOf(u'[');
        const QString nome = passo.left(posicao);
        passos << (nome == u"*" ? nome : QStringLiteral("*[local-name()='") + nome + QStringLiteral("']")) +
                      (posicao < 0 ? QString() : passo.mid(posicao));
    }
    QProcess p;
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--xpath"), QStringLiteral("string((//") + passos.join(u'/') + QStringLiteral(")[1])"),
             arquivo});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The authorised document's figures, read from its file.
struct XmlNFe {
    // Each det's fields, by element name (the first of that name) and by "group/name".
    std::vector<QHash<QString, QString>> itens;
    QHash<QString, QString> total, transporta, veiculo, volume;
    int volumes = 0;
    QString modFrete, vPag;
    int pagamentos = 0;
};

inline XmlNFe LerXml(const QString &arquivo)
{
    QFile f(arquivo);
    XmlNFe x;
    if (!f.open(QIODevice::ReadOnly))
        return x;
    QXmlStreamReader r(&f);
    QStringList pilha;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pilha << r.name().toString();
            if (pilha.last() == u"det")
                x.itens.emplace_back();
            if (pilha.last() == u"detPag")
                ++x.pagamentos;
            if (pilha.last() == u"vol")
                ++x.volumes;
            continue;
        }
        if (r.isEndElement()) {
            pilha.removeLast();
            continue;
        }
        if (!r.isCharacters() || r.isWhitespace() || pilha.size() < 2)
            continue;
        const QString nome = pilha.last(), pai = pilha[pilha.size() - 2];
        const QString texto = r.text().toString();
        if (pilha.contains(QStringLiteral("det"))) {
            x.itens.back().insert(nome, x.itens.back().value(nome, texto));
            x.itens.back().insert(pai + u'/' + nome, texto);
        }
        else if (pai == u"ICMSTot")
            x.total.insert(nome, texto);
        else if (pai == u"transporta")
            x.transporta.insert(nome, texto);
        else if (pai == u"veicTransp")
            x.veiculo.insert(nome, texto);
        else if (pai == u"vol")
            x.volume.insert(nome, texto);
        else if (nome == u"modFrete")
            x.modFrete = texto;
        else if (nome == u"vPag")
            x.vPag = texto;
    }
    return x;
}

// The window over the issuing service, saving at the first tick, shown.
inline std::unique_ptr<TServicoNFe> Prepara(TfrmVenda &frm, const QString &ini, std::function<TfrmConfFIS &()> conf)
{
    frm.ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem, conf().Principal);
    std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor(std::move(conf));
    frm.servicoNFe = servico.get();
    frm.tSalvaNF->setInterval(1);
    NFeItemsTest::Mostrar(frm);
    return servico;
}

// A text typed over the field's own, then Tab.
inline void Digita(QLineEdit *ed, const QString &texto)
{
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Tab);
}

// The header of a new note typed: the customer 00001 by its code, the
// first payment line, CFOP 5102.
inline void Cabecalho(TfrmVenda &frm)
{
    frm.edCod->setFocus();
    QTest::keyClicks(frm.edCod, QStringLiteral("1"));
    QTest::keyClick(frm.edCod, Qt::Key_Return);
    ASSERT_EQ(frm.edUF->text(), QStringLiteral("SP"));
    frm.cbFormaPgto->setCurrentIndex(0);
    Digita(frm.edCFOP_COD, QStringLiteral("5102"));
    ASSERT_EQ(frm.edCFOP_DESC->text(), QStringLiteral("VENDA DE MERCADORIA"));
}

// The product looked up by its code and confirmed through the panels; an
// item whose CFOP computes IPI takes the first IPI CST line.
inline void Abre(TfrmVenda &frm, const QString &codigo)
{
    NFeItemsTest::AbreAteModalidade(frm, codigo);
    if (::testing::Test::HasFatalFailure())
        return;
    if (frm.cbIPI->currentText() == u"S") {
        frm.cbIpiProd->setFocus();
        QTest::keyClick(frm.cbIpiProd, Qt::Key_Down);
        frm.cbIpiProd->hidePopup();
    }
    NFeItemsTest::Clica(frm.btConfCFOP);
    ASSERT_TRUE(frm.edUnProd->hasFocus());
}

// The save asked from "NUMERO" by Tab, answered Yes, authorised, waited
// for; the texts of the boxes shown.
inline QStringList SalvaAutorizada(TfrmVenda &frm)
{
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("DESEJA SALVAR NFe?"), QStringLiteral("ATENÇÃO"), mrYes);
    boxes.ExpectFirstLine(QStringLiteral("NF-e AUTORIZADA"), ApplicationTitle());
    frm.pnlTotais->setEnabled(true);
    frm.edNumero->setFocus();
    QTest::keyClick(frm.edNumero, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 20000));
    return boxes.Texts();
}

// The test issuer's service printing its DANFE into PDFs, the window's
// numbers as in Brazil, the customer 00001 (CNPJ 11444777000161) and COD_FIS
// 5102 registered, the next note 000123.
class Fixture : public IssuingTest::IssuingFixture {
public:
    Fixture()
    {
        OffscreenApp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        GravarIni(QStringLiteral("[NF]\r\nSEQNFE=000122\r\n"));
        conf().edModImpressaoNFe.Text = vnftest::TemplatesDir() + "/danfe-retrato.fr3";
        recibo.pdf = true;
        recibo.SetPathPDF(pasta + QStringLiteral("/pdf"));
        IssuingTest::NotaTeste cliente;   // stored as note 000001
        cliente.numero = 1;
        cliente.cgc1 = QStringLiteral("11444777000161");
        cliente.iesta = QStringLiteral("110042490114");
        IssuingTest::NovaNotaNFe(dm.conexFDB, cliente);
    }
    ~Fixture() override { QLocale::setDefault(QLocale::c()); }

    // The rows isql-fb reads, each split at its blanks.
    std::vector<QStringList> IsqlLinhas(const QString &select)
    {
        dm.conexFDB.Disconnect();   // the embedded engine lets one process at a time open the file
        db.connection.Disconnect();
        std::vector<QStringList> linhas;
        for (const QString &l :
             RunIsql(db.path, QStringLiteral("set heading off;\n") + select + QStringLiteral(";\n")).split(u'\n'))
            if (!l.trimmed().isEmpty())
                linhas.push_back(l.simplified().split(u' '));
        return linhas;
    }
};

} // namespace NFeRoad
