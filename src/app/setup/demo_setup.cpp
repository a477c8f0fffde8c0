#include "app/setup/demo_setup.h"

#include "app/setup/demo_certificate.h"

#include "data/schema/param_table_step.h"
#include "data/schema/schema_steps.h"
#include "data/schema/schema_upgrade.h"
#include "app/shell/user_settings.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_create.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/message_boxes.h"
#include "platform/usercontrol/user_control.h"

#include <QDir>
#include <QFile>
#include <QVariantList>

#include <openssl/rand.h>

#include <stdexcept>

namespace {

// The upgrade's mark, kept here until the settings are written.
class Marca : public TMarcaAtualizacao {
public:
    QString edSeqAtuFB() const override { return seq; }
    void SetEdSeqAtuFB(const QString &text) override { seq = text; }
    void btnSalvarConfigClick() override {}
    QString seq = QStringLiteral("0");
};

// The boxes of the upgrade go to the standard error stream.
class CaixasNoTerminal : public TBoxHandler {
public:
    CaixasNoTerminal() : previous_(SetBoxHandler(this)) {}
    ~CaixasNoTerminal() override { SetBoxHandler(previous_); }
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        fprintf(stderr, "%s\n", qPrintable(QString(r.text).replace(u'\r', u' ')));
        return {};
    }

private:
    TBoxHandler *previous_;
};

QString SenhaAleatoria()
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for the password");
    QString s;
    for (unsigned char b : bytes)
        s += QLatin1Char(alfabeto[b % 32]);
    return s;
}

void Executar(TZConnection &con, const QString &sql, const QVariantList &valores)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i)).SetValue(valores[i]);
    q.ExecSQL();
}

// The demo's cities with their IBGE codes, in CODIGO_CID and the legacy CODCID.
struct TCidadeDemo {
    const char *uf, *cidade;
    int codigo;
};
constexpr TCidadeDemo kCidades[] = {
    {"SP", "SAO PAULO", 3550308}, {"SP", "CAMPINAS", 3509502}, {"RJ", "RIO DE JANEIRO", 3304557}};

QString Codigo13(const QString &codigo)
{
    return codigo.rightJustified(13, u' ');
}

void CriarLegado(const QString &pasta)
{
    using dbf::DbfAssignment;
    dbf::CreateTable(pasta + "/LINHA.DBF", {{"GRUPO", 'C', 3}, {"DESCRI", 'C', 30}});
    dbf::CreateTable(pasta + "/CODCID.DBF", {{"UF", 'C', 2}, {"CIDADE", 'C', 60}, {"CODIGO", 'C', 7}});
    dbf::CreateTable(pasta + "/MEMO1.DBF", {{"EMPRE", 'C', 60}, {"CGCM", 'C', 18}, {"UFM", 'C', 2},
                                             {"MUNM", 'C', 40}, {"CARACTE4", 'C', 100}});
    const dbf::DbfFolder folder(pasta);
    dbf::DbfTable linha = folder.Table(QStringLiteral("LINHA"));
    linha.Append({DbfAssignment::Set("GRUPO", "001"), DbfAssignment::Set("DESCRI", "BEBIDAS")});
    linha.Append({DbfAssignment::Set("GRUPO", "002"), DbfAssignment::Set("DESCRI", "MERCEARIA")});
    dbf::DbfTable cidades = folder.Table(QStringLiteral("CODCID"));
    for (const TCidadeDemo &c : kCidades)
        cidades.Append({DbfAssignment::Set("UF", c.uf), DbfAssignment::Set("CIDADE", c.cidade),
                        DbfAssignment::Set("CODIGO", QString::number(c.codigo))});
    folder.Table(QStringLiteral("MEMO1"))
        .Append({DbfAssignment::Set("EMPRE", "MERCADO DEMONSTRACAO LTDA"), DbfAssignment::Set("CGCM", "11.222.333/0001-81"),
                 DbfAssignment::Set("UFM", "SP"), DbfAssignment::Set("MUNM", "SAO PAULO"),
                 DbfAssignment::Set("CARACTE4", QString(75, u' ') + u'1')});
}

void GravarEmissao(TMemIniFile &settings, const QString &pasta, const QString &esquemas)
{
    const QString senha = SenhaAleatoria();
    CriarCertificadoTeste(pasta + u'/' + kCertificadoTeste, pasta + QStringLiteral("/certificado-teste.pem"),
                          QStringLiteral("MERCADO DEMONSTRACAO LTDA:11222333000181"), senha.toLatin1());
    // OpenSSL for keys and signing, libcurl for HTTPS, libxml2 for the XML signature.
    settings.WriteInteger("Certificado", "SSLLib", 1);
    settings.WriteInteger("Certificado", "CryptLib", 1);
    settings.WriteInteger("Certificado", "HttpLib", 3);
    settings.WriteInteger("Certificado", "XmlSignLib", 4);
    settings.WriteString("Certificado", "Caminho", pasta + u'/' + kCertificadoTeste);
    settings.WriteString("Certificado", "Senha", Protect::ProtectValue(senha, QStringLiteral("Senha")));
    settings.WriteInteger("Geral", "VersaoDF", 3); // 4.00
    settings.WriteString("Geral", "IdToken", QStringLiteral("000001"));
    settings.WriteString("Geral", "Token", Protect::ProtectValue(QStringLiteral("CSC-HOMOLOGACAO-DEMO-0001"),
                                                                  QStringLiteral("Token")));
    if (!esquemas.isEmpty())
        settings.WriteString("Geral", "PathSchemas", esquemas);
    settings.WriteString("WebService", "UF", QStringLiteral("SP"));
    settings.WriteInteger("WebService", "Ambiente", 1); // homologação
    settings.WriteBool("Arquivos", "Salvar", true);
    settings.WriteBool("Arquivos", "PastaMensal", true);
    settings.WriteString("Arquivos", "PathNFe", pasta + QStringLiteral("/NFCe"));
}

} // namespace

const QString kCertificadoTeste = QStringLiteral("certificado-teste.pfx");

QString CriarInstalacaoDemo(const QString &pasta, int iteracoes, const QString &modelos, const QString &esquemas)
{
    const QString ini = pasta + "/vnFiscor.ini";
    if (QFile::exists(ini))
        throw std::runtime_error(("Já existe " + ini).toStdString());
    const QString bd = pasta + "/BD/NFCE.FDB";
    const QString legado = pasta + "/legado";
    if (!QDir().mkpath(pasta + "/BD") || !QDir().mkpath(legado))
        throw std::runtime_error(("Não foi possível criar as pastas em " + pasta).toStdString());
    if (QFile::exists(bd))
        throw std::runtime_error(("Já existe " + bd).toStdString());

    CaixasNoTerminal caixas;
    TZConnection con;
    con.HostName = QStringLiteral("LOCALHOST");
    con.Database = bd;
    con.CreateDatabase();
    {
        Marca marca;
        TZQuery qryAtuBD(&con);
        pAtualizaFB(qryAtuBD, marca);
        if (marca.seq != QString::number(uBancoFB::kUltimoPasso))
            throw std::runtime_error(("A atualização do banco parou no passo " + marca.seq).toStdString());
    }
    pAtualizaTabelaParametros(con, con.HostName, bd, false);
    Executar(con,
             "insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, ALT_PRECO, chImportacao, loginauto, "
             "PADRAO_CFOP, PADRAO_ALIQICMS, PADRAO_CST_PROD, icmsVenda, CONTROLA_ESTOQUE, MOD55, AjusAuto, "
             "CALC_PIS_COFINS, atualizarSistema, GRUPO_IMPORTAR, XmlValido, EnviaEmail) values "
             "(:p0, :p1, 0, 0, 0, 0, :p2, :p3, :p4, 0, 1, 0, 0, 0, 0, :p5, 0, 0)",
             {"65", "1", "5102", "", "", "001 - BEBIDAS"});
    Executar(con,
             "insert into EMPRESA (EMPRESA, UF, CGC, IESTA, FANTASIA, tel, CEP, LOGRADOURO, NUMERO, BAIRRO, CIDADE, "
             "RAMOATIV, EMAIL, CRT, ORIGEM) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, "
             ":p12, :p13, :p14)",
             {"MERCADO DEMONSTRACAO LTDA", "SP", "11.222.333/0001-81", "111222333444", "MERCADO DEMO",
              "(11)3333-4444", "01001-000", "PRACA DA SE", "100", "SE", "SAO PAULO", "CO", "loja@demo.invalid", "1",
              "0"});
    // A Simples Nacional company (CRT 1): CSOSN 102, no ICMS highlighted.
    const struct {
        const char *codigo, *barra, *descricao, *un;
        double preco;
        const char *ncm;
    } produtos[] = {{"1", "7891000100103", "AGUA MINERAL 500ML", "UN", 2.5, "22011000"},
                    {"2", "7891000200209", "REFRIGERANTE LATA 350ML", "UN", 4.9, "22021000"},
                    {"3", "7891000300305", "ARROZ TIPO 1 5KG", "PC", 24.9, "10063021"},
                    {"4", "7891000400401", "CAFE TORRADO 500G", "PC", 17.5, "09012100"}};
    for (const auto &p : produtos)
        Executar(con,
                 "insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CST, CSTS, ICMG, "
                 "CSTPIS, CSTCOFINS) values (:p0, :p1, :p2, :p3, :p4, 1, :p5, :p6, '000', '102', 0, '49', '49')",
                 {Codigo13(p.codigo), p.barra, p.descricao, p.un, p.preco, p.ncm, "5102"});
    for (const TCidadeDemo &c : kCidades)
        Executar(con, "insert into CODIGO_CID (UF, CIDADE, CODMUN) values (:p0, :p1, :p2)", {c.uf, c.cidade, c.codigo});
    Executar(con,
             "insert into ARQCLIC (CODIGO, COMERC, CGC, UF, MUN, ENDERECO, NUMERO, BAIRRO, CEP) values "
             "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)",
             {"00001", "CONSUMIDOR DEMONSTRACAO", "123.456.789-09", "SP", "SAO PAULO", "RUA DAS FLORES", "10",
              "CENTRO", "01002-000"});

    TUserSettings us;
    us.controle.InitialPassword = SenhaAleatoria();
    us.controle.InitialEmail = QStringLiteral("admin@demo.invalid");
    us.controle.Iterations = iteracoes;
    us.loginSuporte = QStringLiteral("ADMIN"); // the whole menu for the demo's user
    TUserControl uc(&con, us.controle);
    uc.CriarTabelas();
    con.Disconnect();

    CriarLegado(legado);

    TMemIniFile settings(ini);
    settings.WriteString("PARAM_CONEXBD", "camDBF", legado);
    settings.WriteString("PARAM_CONEXBD", "camFDB", bd);
    settings.WriteString("PARAM_CONEXBD", "HostFDB", "LOCALHOST");
    settings.WriteBool("PARAM_CONEXBD", "SERVIDOR", true);
    settings.WriteBool("PARAM_ATUFB", "Automatica", false);
    settings.WriteInteger("PARAM_ATUFB", "SeqAtu", uBancoFB::kUltimoPasso);
    GravarUserSettings(settings, us);
    GravarEmissao(settings, pasta, esquemas);
    if (!modelos.isEmpty()) {
        const QString impressao = pasta + QStringLiteral("/ARQ. NFCE/IMPRESSAO");
        QDir().mkpath(impressao);
        for (const QString &f : QDir(modelos).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
            QFile::remove(impressao + u'/' + f);
            if (!QFile::copy(modelos + u'/' + f, impressao + u'/' + f))
                throw std::runtime_error("não foi possível copiar o modelo " + f.toStdString());
        }
        settings.WriteString("DANFE", "ModImpressao", impressao + QStringLiteral("/nfce-80mm.fr3"));
        settings.WriteString("DANFE", "ModImpressaoNFe", impressao + QStringLiteral("/danfe-retrato.fr3"));
    }
    settings.UpdateFile();
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    return us.controle.InitialPassword;
}
