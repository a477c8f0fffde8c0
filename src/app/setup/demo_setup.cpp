/*
 * Builds a complete demonstration installation in one folder: a Firebird database, sample legacy
 * files, a test certificate, an updater file, print templates and the settings file that ties them
 * together. One function drives it all, in a fixed order: refuse a folder already in use, create
 * and upgrade the database, fill it with sample rows, create the access-control tables, then
 * collect the settings in memory and write them last. The helpers above it either fill that
 * settings object or write one kind of row or file. Most failures surface as exceptions carrying a
 * message for the user, and nothing already created is rolled back.
 */
#include "app/setup/demo_setup.h"

#include "app/setup/demo_certificate.h"
#include "app/setup/demo_data.h"
#include "app/setup/demo_legacy.h"

#include "data/schema/param_table_step.h"
#include "data/schema/schema_steps.h"
#include "data/schema/schema_upgrade.h"
#include "app/shell/user_settings.h"
#include "dfe/dfe_resources.h"
#include "dfe/schema_packages.h"
#include "fiscal/core/ini_file.h"
#include "fiscalfiles/sped_complement.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/message_boxes.h"
#include "platform/usercontrol/user_control.h"
#include "registers/stock_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Starts at "0" so that the upgrade runs from its first step on the new database. The caller
    // reads it afterwards to learn how far the upgrade got.
    QString seq = QStringLiteral("0");
};

// The boxes of the upgrade go to the standard error stream.
class CaixasNoTerminal : public TBoxHandler {
public:
    // Installs itself on construction and keeps the handler it replaced, which the destructor puts
    // back. The object must therefore outlive every call that may show a box, and nested handlers
    // must end in reverse order.
    CaixasNoTerminal() : previous_(SetBoxHandler(this)) {}
    ~CaixasNoTerminal() override { SetBoxHandler(previous_); }
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        // Box texts separate their lines with a carriage return, which would make a terminal
        // overwrite its own line, so each becomes a blank.
        fprintf(stderr, "%s\n", qPrintable(QString(r.text).replace(u'\r', u' ')));
        // Nobody is there to press a button, so every box gets the default-constructed answer.
        return {};
    }

private:
    TBoxHandler *previous_;
};

// Draws twelve characters from 32 symbols that leave out I, O, 0 and 1, which are easily misread.
// As 256 is a multiple of 32, the remainder favours no symbol: byte 200 gives index 8, the letter
// J. Changing the alphabet's length means changing the 32 below, and a length that does not divide
// 256 would skew the draw.
QString SenhaAleatoria()
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    unsigned char bytes[12];
    // RAND_bytes returns 1 only on success. Anything else must stop here, or the password would
    // come from an unfilled buffer.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for the password");
    QString s;
    for (unsigned char b : bytes)
        s += QLatin1Char(alfabeto[b % 32]);
    return s;
}

// Runs one statement with its values bound by position: the first goes to :p0, the second to :p1
// and so on. The SQL must name its parameters that way, without gaps, in the order of the list.
void Executar(TZConnection &con, const QString &sql, const QVariantList &valores)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i)).SetValue(valores[i]);
    q.ExecSQL();
}

// Pads on the left with blanks to 13 characters, so "1" becomes twelve blanks and "1"; a longer
// code comes back whole. The items and their opening stock both go through here, so that their
// codes match.
QString Codigo13(const QString &codigo)
{
    return codigo.rightJustified(13, u' ');
}

// The common codes of a retailer: sales in and out of the state, to a
// consumer elsewhere, with tax substitution, purchases and returns.
struct TCfopDemo {
    // The last field goes to COD_FIS.TR: "S" for 5405, the sale with tax substitution, and "N" for
    // the others.
    const char *codigo, *natureza, *st;
};
constexpr TCfopDemo kCfops[] = {
    {"5102", "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS", "N"},
    {"5405", "VENDA DE MERCADORIA COM ST (SUBSTITUIDO)", "S"},
    {"6102", "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS", "N"},
    {"6108", "VENDA DE MERCADORIA A NAO CONTRIBUINTE", "N"},
    {"1102", "COMPRA PARA COMERCIALIZACAO", "N"},
    {"2102", "COMPRA PARA COMERCIALIZACAO", "N"},
    {"1202", "DEVOLUCAO DE VENDA DE MERCADORIA", "N"},
    {"5202", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO", "N"},
};

// The accountant of the SPED files, in the settings sections both SPED
// windows read, and the revenue code of the ICMS the SPED Fiscal file owes.
void GravarContador(TMemIniFile &settings)
{
    TContador c;
    c.NOME = QStringLiteral("CONTADOR DEMONSTRACAO");
    c.CPF = QStringLiteral("98765432100");
    c.CRT = QStringLiteral("1SP000001");
    c.CEP = QStringLiteral("01008000");
    c.ENDERECO = QStringLiteral("RUA LIBERO BADARO");
    c.NUMERO = QStringLiteral("200");
    c.BAIRRO = QStringLiteral("CENTRO");
    c.FONE = QStringLiteral("1133334445");
    c.EMAIL = QStringLiteral("contador@demo.invalid");
    // Takes the first entry of the demo's city table, so reordering that table changes the
    // accountant's city.
    c.COD_CID = QString::number(kCidadesDemo[0].codigo);
    // Each complement is read before it is changed and written back, so the fields not set here
    // keep the values the reader gave them.
    TComplementoSpedFiscal fiscal = LerComplementoSpedFiscal(settings);
    fiscal.contador = c;
    fiscal.codRec = QString::fromLatin1(kCodReceitaIcmsDemo);
    GravarComplemento(settings, fiscal);
    TComplementoSpedContrib contrib = LerComplementoSpedContrib(settings);
    contrib.contador = c;
    GravarComplemento(settings, contrib);
}

// Creates the test certificate and fills the settings for issuing receipts in the test
// environment. It only changes the settings object; the caller writes it to disk.
void GravarEmissao(TMemIniFile &settings, const QString &pasta, const QString &esquemas)
{
    // The same random password locks the certificate file and is stored, protected, in the
    // settings below. The two must agree or the program could not open the certificate.
    const QString senha = SenhaAleatoria();
    // The digits after the colon are the CNPJ of the company row inserted in EMPRESA,
    // 11.222.333/0001-81. Change one and the other must follow, as a note is signed with its
    // issuer's certificate.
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
    // The schemas are copied into the installation and the setting points at the copy, so the
    // source folder is not needed later. With no source given, PathSchemas is not written at all.
    if (!esquemas.isEmpty()) {
        const QString destino = pasta + QStringLiteral("/Schemas");
        SchemaPackages::CopiarPara(esquemas, destino);
        settings.WriteString("Geral", "PathSchemas", destino);
    }
    settings.WriteString("WebService", "UF", QStringLiteral("SP"));
    settings.WriteInteger("WebService", "Ambiente", 1); // homologação
    settings.WriteBool("Arquivos", "Salvar", true);
    settings.WriteBool("Arquivos", "PastaMensal", true);
    settings.WriteString("Arquivos", "PathNFe", pasta + QStringLiteral("/NFCe"));
}

// The shipped templates the demo's settings name.
constexpr const char *kModelos[] = {"nfce-80mm.fr3", "danfe-retrato.fr3", "danfe-paisagem.fr3"};

void ConferirModelos(const QString &modelos)
{
    // Gathers the absent names before throwing, so that one message lists them all.
    QStringList faltam;
    for (const char *m : kModelos)
        if (!QFileInfo(modelos + u'/' + QLatin1String(m)).isFile())
            faltam << QLatin1String(m);
    if (!faltam.isEmpty())
        throw std::runtime_error(QStringLiteral("Modelos de impressão não encontrados em %1: %2")
                                     .arg(modelos, faltam.join(QStringLiteral(", ")))
                                     .toStdString());
}

void GravarArquivo(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    // A short write counts as a failure, just like a file that cannot be opened. An existing file
    // is replaced.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error(("Não foi possível gravar " + arquivo).toStdString());
}

// The updater's settings with every key empty and said what it is for, so
// that "ATUALIZAR SISTEMA" names a key the user finds, but the version
// installed, which the updater compares the packages with (%1). UTF-8.
const char kAjustesRenova[] =
    "; vnRenova, o atualizador: o vnFiscor o inicia pelo menu \"ATUALIZAR SISTEMA\" (e a cada abertura\r\n"
    "; com o parâmetro de atualização ligado). Sem Servidor, ele só avisa que não está configurado.\r\n"
    "; Servidor      endereço https:// do servidor de atualização (ex.: https://atualiza.exemplo.com.br)\r\n"
    "; ArquivoCA     arquivo PEM de autoridades certificadoras aceitas além das do sistema\r\n"
    "; ChavePublica  arquivo PEM da chave Ed25519 que assina cada arquivo do servidor (vazio: vnRenova.pem)\r\n"
    "; TempoLimite   segundos sem dados antes de um download falhar (vazio: 30)\r\n"
    "; TempoTotal    segundos que um download pode levar no todo (vazio: 600)\r\n"
    "; VersaoInstalada  versão do programa instalado (AAAAMMDDHHMM), que o vnRenova grava a cada atualização\r\n"
    "; Arquivos sem pasta ficam na pasta do programa.\r\n"
    "[ATUALIZACAO]\r\n"
    "Servidor=\r\n"
    "ArquivoCA=\r\n"
    "ChavePublica=\r\n"
    "TempoLimite=\r\n"
    "TempoTotal=\r\n"
    "VersaoInstalada=%1\r\n";

// The version of the program installed, as the updater reads a program's
// (its file's time, YYYYMMDDHHMM): of vnFiscor beside this executable, else
// of this executable, built with it.
QString VersaoDoPrograma()
{
    QFileInfo programa(QCoreApplication::applicationDirPath() + QStringLiteral("/vnFiscor"));
    if (!programa.isFile())
        programa = QFileInfo(QCoreApplication::applicationFilePath());
    // Without an AM/PM mark in the format, Qt's hh runs from 00 to 23: a file changed on 5 March
    // 2024 at 14:07 gives 202403051407. The fixed width makes text order the same as time order.
    return programa.lastModified().toString(QStringLiteral("yyyyMMddhhmm"));
}

} // namespace

const QString kCertificadoTeste = QStringLiteral("certificado-teste.pfx");
const QString kArquivoServicos = QStringLiteral("FisNFeServicos.ini");

// Returns the administrator's random initial password for the caller to pass on. An empty modelos
// or esquemas skips that part; iteracoes goes to the access control's Iterations setting.
QString CriarInstalacaoDemo(const QString &pasta, int iteracoes, const QString &modelos, const QString &esquemas)
{
    const QString ini = pasta + "/vnFiscor.ini";
    if (QFile::exists(ini))
        throw std::runtime_error(("Já existe " + ini).toStdString());
    // Checked before any folder or database exists, so a wrong template path leaves nothing
    // behind.
    if (!modelos.isEmpty())
        ConferirModelos(modelos);
    const QString bd = pasta + "/BD/NFCE.FDB";
    const QString legado = pasta + "/legado";
    if (!QDir().mkpath(pasta + "/BD") || !QDir().mkpath(legado))
        throw std::runtime_error(("Não foi possível criar as pastas em " + pasta).toStdString());
    // A run that failed after creating the database is stopped here the next time, even though it
    // left no settings file.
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
        // The mark is compared with the last known step, so an upgrade that stopped early without
        // throwing is still caught before any row is inserted.
        if (marca.seq != QString::number(uBancoFB::kUltimoPasso))
            throw std::runtime_error(("A atualização do banco parou no passo " + marca.seq).toStdString());
    }
    pAtualizaTabelaParametros(con, con.HostName, bd, false);
    Executar(con,
             "insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, ALT_PRECO, chImportacao, loginauto, "
             "PADRAO_CFOP, PADRAO_ALIQICMS, PADRAO_CST_PROD, icmsVenda, CONTROLA_ESTOQUE, MOD55, AjusAuto, "
             "CALC_PIS_COFINS, atualizarSistema, GRUPO_IMPORTAR, XmlValido, EnviaEmail) values "
             "(:p0, :p1, 0, 0, 0, 0, :p2, :p3, :p4, 0, 1, 1, 0, 0, 0, :p5, 0, 0)",
             {"65", "1", "5102", "", "", "001 - BEBIDAS"});
    Executar(con,
             "insert into EMPRESA (EMPRESA, UF, CGC, IESTA, FANTASIA, tel, CEP, LOGRADOURO, NUMERO, BAIRRO, CIDADE, "
             "RAMOATIV, EMAIL, CRT, ORIGEM) values (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, "
             ":p12, :p13, :p14)",
             {"MERCADO DEMONSTRACAO LTDA", "SP", "11.222.333/0001-81", kInscricaoDemo, "MERCADO DEMO",
              "(11)3333-4444", "01310-100", "AVENIDA PAULISTA", "1000", "BELA VISTA", "SAO PAULO", "CO",
              "loja@demo.invalid", "1", "0"});
    for (const TProdutoDemo &p : kProdutosDemo)
        Executar(con,
                 "insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CST, CSTS, ICMG, "
                 "CSTPIS, CSTCOFINS, CUSTO) values (:p0, :p1, :p2, :p3, :p4, 1, :p5, '5102', '000', '102', 0, "
                 "'49', '49', :p6)",
                 {Codigo13(QString::fromLatin1(p.codigo)), p.barra, p.descricao, p.un, p.preco, p.ncm, p.custo});
    // The opening stock as a stock count, so that recomputing the stock from its movements keeps it.
    std::vector<TLinhaAjuste> abertura;
    for (const TProdutoDemo &p : kProdutosDemo)
        abertura.push_back({Codigo13(QString::fromLatin1(p.codigo)), p.estoque, QString()});
    GravaAjuste(con, abertura, QDate::currentDate());
    for (const TCidadeDemo &c : kCidadesDemo)
        Executar(con, "insert into CODIGO_CID (UF, CIDADE, CODMUN) values (:p0, :p1, :p2)", {c.uf, c.cidade, c.codigo});
    const TClienteDemo &cli = kClienteDemo;
    Executar(con,
             "insert into ARQCLIC (CODIGO, COMERC, CGC, UF, MUN, ENDERECO, NUMERO, BAIRRO, CEP, FONE) values "
             "(:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9)",
             {cli.codigo, cli.nome, cli.cpf, cli.uf, cli.cidade, cli.endereco, cli.numero, cli.bairro, cli.cep,
              cli.fone});
    for (const TCfopDemo &c : kCfops)
        Executar(con, "insert into COD_FIS (CODNO, NATU, TR, IP) values (:p0, :p1, :p2, 'N')",
                 {c.codigo, c.natureza, c.st});

    // The password, e-mail and iterations must be in place before the access control is built from
    // them and creates its tables. The same object is later saved to the settings file.
    TUserSettings us;
    us.controle.InitialPassword = SenhaAleatoria();
    us.controle.InitialEmail = QStringLiteral("admin@demo.invalid");
    us.controle.Iterations = iteracoes;
    us.loginSuporte = QStringLiteral("ADMIN"); // the whole menu for the demo's user
    TUserControl uc(&con, us.controle);
    uc.CriarTabelas();
    con.Disconnect();

    CriarLegadoDemo(legado);

    TMemIniFile settings(ini);
    settings.WriteString("PARAM_CONEXBD", "camDBF", legado);
    settings.WriteString("PARAM_CONEXBD", "camFDB", bd);
    settings.WriteString("PARAM_CONEXBD", "HostFDB", "LOCALHOST");
    settings.WriteBool("PARAM_CONEXBD", "SERVIDOR", true);
    settings.WriteBool("PARAM_ATUFB", "Automatica", false);
    // Records the step just verified above, so the settings agree with the database's real state.
    settings.WriteInteger("PARAM_ATUFB", "SeqAtu", uBancoFB::kUltimoPasso);
    GravarUserSettings(settings, us);
    GravarEmissao(settings, pasta, esquemas);
    GravarContador(settings);
    settings.WriteString("NF", "SEQNFE", QStringLiteral("000000")); // the last NF-e number used
    // The built-in services table where the program reads it, to be aimed at another authority.
    GravarArquivo(pasta + u'/' + kArquivoServicos, LerRecursoInterno(QStringLiteral("FisNFeServicos")));
    // UTF-8 with its byte-order mark, which the INI layer keeps when the updater writes to it.
    GravarArquivo(pasta + QStringLiteral("/vnRenova.ini"),
                  QByteArray("\xEF\xBB\xBF") + QString::fromUtf8(kAjustesRenova).arg(VersaoDoPrograma()).toUtf8());
    if (!modelos.isEmpty()) {
        const QString impressao = pasta + QStringLiteral("/ARQ. NFCE/IMPRESSAO");
        QDir().mkpath(impressao);
        for (const QString &f : QDir(modelos).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
            // QFile::copy refuses to overwrite, so a template left in the destination has to go
            // first.
            QFile::remove(impressao + u'/' + f);
            if (!QFile::copy(modelos + u'/' + f, impressao + u'/' + f))
                throw std::runtime_error("não foi possível copiar o modelo " + f.toStdString());
        }
        // Both names are in the list checked at the start, so the files copied from that folder
        // include them.
        settings.WriteString("DANFE", "ModImpressao", impressao + QStringLiteral("/nfce-80mm.fr3"));
        settings.WriteString("DANFE", "ModImpressaoNFe", impressao + QStringLiteral("/danfe-retrato.fr3"));
    }
    // Comes after every other step that can throw, so a settings file marks an installation that
    // was completed. It is also what the check at the top looks for.
    settings.UpdateFile();
    // The file holds the protected certificate password and token, so only its owner may read or
    // write it.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    return us.controle.InitialPassword;
}
