// Test support of the NF-e entry window's items and saving: the window over
// the test program's database with a settings file of its own and a
// recorded send, and a user's way through the item panels.
//
//   TEST_F(NFeItemsTest, X) {
//       Produto({"1"});
//       auto frm = Janela();  Incluir(*frm);
//       Item(*frm, "1", "3", "");          // 3 of product 1 at its own price
//   }
#pragma once

#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/nfe_service_test_support.h"

#include "fiscal/core/ini_file.h"
#include "issuing/tools/nfce_tools_test_support.h"
#include "testing/temp_dir.h"

// The NF-e entry window over the test program's database, a settings file
// of its own and a recorded send; the issuer in SP (numbers shown as in Brazil
// under any locale).
class NFeItemsTest : public NFCeToolsTest {
public:
    using NFCeToolsTest::Clica;
    using NFCeToolsTest::Mostrar;

    void SetUp() override
    {
        NFCeToolsTest::SetUp();
        for (const char *t : {"ARQ_SAI", "ARQ_SAI1", "ITENS", "COD_FIS"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        Exec("insert into COD_FIS (CODNO, NATU, TR, IP) values ('5102', 'VENDA', 'N', 'N')");
        Exec("insert into COD_FIS (CODNO, NATU, TR, IP) values ('5405', 'VENDA ST', 'S', 'S')");
        Exec("insert into COD_FIS (CODNO, NATU, TR, IP) values ('6102', 'VENDA FORA', 'N', 'N')");
        // A folder of each test's own: ctest runs tests side by side.
        const auto *teste = ::testing::UnitTest::GetInstance()->current_test_info();
        ini = vnftest::TempDir(QString::fromLatin1(teste->test_suite_name()) + u'_' +
                               QString::fromLatin1(teste->name())) +
              QStringLiteral("/vnFiscor.ini");
        Ini(QStringLiteral("SEQNFE=000041\r\n"));
    }

    void Ini(const QString &nf)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[NF]\r\n" + nf).toUtf8());
    }
    QString Chave(const char *chave) const
    {
        return TMemIniFile(ini).ReadString(QStringLiteral("NF"), QLatin1String(chave), QStringLiteral("(ausente)"));
    }

    struct TProd {
        const char *codigo;
        const char *un = "UN";
        const char *cst = "000";
        double venda = 10, icmg = 18, estoque = 10, coefi = 0;
        const char *cfop = "5102";
    };
    static void Produto(const TProd &p)
    {
        Exec(QStringLiteral("insert into ITENS (CODIG, DESCR, UNITA, CST, VENDA, ICMG, icm_st, subiv, ipi, CFOP, "
                            "ESTOQUE, CSTS, COEFI, CSTPIS, CSTCOFINS, pliqui, pbruto) values ('%1', 'PRODUTO %2', "
                            "'%3', '%4', %5, %6, 0, 0, 0, '%7', %8, '102', %9, '01', '02', 1, 2)")
                 .arg(QString::fromLatin1(p.codigo).rightJustified(13), QLatin1String(p.codigo),
                      QLatin1String(p.un), QLatin1String(p.cst))
                 .arg(p.venda)
                 .arg(p.icmg)
                 .arg(QLatin1String(p.cfop))
                 .arg(p.estoque)
                 .arg(p.coefi));
    }

    std::unique_ptr<TfrmVenda> Janela(const QString &crt = QStringLiteral("3"))
    {
        auto frm = std::make_unique<TfrmVenda>(Con(), QStringLiteral("SP"));
        frm->ConfiguraEmissao(ini, crt, QStringLiteral("0"));
        frm->servicoNFe = &servico;
        Mostrar(*frm);
        return frm;
    }

    // "INCLUIR" for a customer in the issuer's state.
    static void Incluir(TfrmVenda &frm)
    {
        Clica(frm.spIncluir);
        frm.edUF->setText(QStringLiteral("SP"));
    }
    // A text typed over the field's own, then Tab.
    static void Troca(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus();
        ed->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(ed, Qt::Key_Delete);
        else
            QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    }

    // The product looked up and taken through the stock and CFOP panels to
    // the modality panel's confirmation.
    static void AbreAteModalidade(TfrmVenda &frm, const QString &codigo)
    {
        frm.edCodProd->setFocus();
        QTest::keyClicks(frm.edCodProd, codigo);
        QTest::keyClick(frm.edCodProd, Qt::Key_Return);
        ASSERT_TRUE(frm.pnlEstoque->isVisible());
        QTest::keyClick(frm.edEstAtual, Qt::Key_Return);
        ASSERT_TRUE(frm.pnlCfopProd->isVisible());
        QTest::keyClick(frm.edCfopProd, Qt::Key_Tab);
        ASSERT_TRUE(frm.pnlModDet->isVisible());
        Clica(frm.btConfirmaMod);
    }

    // The product looked up and confirmed through the stock, CFOP and
    // modality panels: the focus on the unit field.
    static void Abre(TfrmVenda &frm, const QString &codigo)
    {
        AbreAteModalidade(frm, codigo);
        if (::testing::Test::HasFatalFailure())
            return;
        Clica(frm.btConfCFOP);
        ASSERT_TRUE(frm.edUnProd->hasFocus());
    }
    // The row's quantity and price typed, the rates left, registered.
    static void Registra(TfrmVenda &frm, const QString &qtde, const QString &preco)
    {
        Troca(frm.edQtdeProd, qtde);
        if (!preco.isEmpty())   // empty: the product's own
            Troca(frm.edVUnitProd, preco);
        frm.edAliqST->setFocus();
        QTest::keyClick(frm.edAliqST, Qt::Key_Tab);
        ASSERT_TRUE(frm.edStProd->hasFocus());
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA REGISTRAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
        QTest::keyClick(frm.edStProd, Qt::Key_Tab);
    }
    static void Item(TfrmVenda &frm, const QString &codigo, const QString &qtde, const QString &preco)
    {
        Abre(frm, codigo);
        Registra(frm, qtde, preco);
    }
    static QString Campo(TfrmVenda &frm, int seq, const char *campo)
    {
        frm.cdsItens.Locate(QStringLiteral("SEQ"), seq);
        return frm.cdsItens.FieldByName(QLatin1String(campo)).AsString();
    }
    static double Num(TfrmVenda &frm, int seq, const char *campo)
    {
        frm.cdsItens.Locate(QStringLiteral("SEQ"), seq);
        return frm.cdsItens.FieldByName(QLatin1String(campo)).AsFloat();
    }

    ScriptedBoxes semCaixas;   // a box no test expects fails the test, never waits
    QString ini;
    ServicoNFeFalso servico;
    std::vector<std::pair<int, bool>> &envios = servico.envios;
};

