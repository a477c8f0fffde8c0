// Build-time generator of the built-in services table "FisNFeServicos": the
// INI text of the tax authorities' web-service addresses, written from the
// authorities' public lists:
//   wsnfe_4.00_mod55.xml, wsnfe_4.00_mod65.xml  endpoints per authority and environment
//   autorizadores.json                          which authority serves each state
//   uri_consulta_nfce.json                      NFC-e public consultation pages
// States served by another authority get "Usar" to that authority's section.
//
//   gen_services_table <data folder> <out.cpp> [<out.ini>]
//
// <out.cpp> holds the text as the program's raw-data resource; <out.ini> is
// the same text, for reading.
#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

const char *const kResourceName = "FisNFeServicos";
const char *const kNamespace = "http://www.portalfiscal.inf.br/nfe";

// The states in the order of the table's sections.
const char *const kStates[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                               "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                               "RJ", "RN", "RO", "RS", "RR", "SC", "SE", "SP", "TO"};

// One service of the lists and the key it becomes. An empty version takes the
// list's version attribute; "-" writes the plain key.
struct ServiceMap {
    const char *element;
    const char *model; // "55", "65" or "" for both
    const char *key;
    const char *version;
};
const ServiceMap kServices[] = {
    {"NfeStatusServico", "", "NfeStatusServico", ""},
    {"NfeAutorizacao", "", "NfeAutorizacao", ""},
    {"NfeRetAutorizacao", "", "NFeRetAutorizacao", ""},
    {"NfeConsultaProtocolo", "", "NfeConsultaProtocolo", ""},
    {"NfeInutilizacao", "", "NfeInutilizacao", ""},
    // NFeRecepcaoEvento4: the event service of layout 4.00 (its attribute is
    // the event layout, 1.00).
    {"RecepcaoEvento", "", "RecepcaoEvento", "4.00"},
    // CadConsultaCadastro4.
    {"NfeConsultaCadastro", "55", "NfeConsultaCadastro", "4.00"},
    {"NfeDistribuicaoDFe", "55", "NFeDistribuicaoDFe", ""},
    {"NfeConsultaDest", "55", "NfeConsultaDest", ""},
    {"NfeDownloadNF", "55", "NfeDownloadNF", ""},
    // The national environment's older event service, which takes EPEC.
    {"RecepcaoEPEC", "55", "RecepcaoEvento", "1.00"},
    {"RecepcaoEPEC", "65", "EventoEPEC", ""},
    {"CscNFCe", "65", "AdministrarCSCNFCe", ""},
    {"NfeConsultaQR", "65", "URL-QRCode", "-"},
};

// NFC-e states whose QR Code and consultation pages before QR Code version
// 1.00 differ from the current ones: these become the plain keys and the
// current pages the keys of version 1.00.
struct LegacyPages {
    const char *state;
    const char *env; // "P" or "H"
    const char *qrCode;
    const char *consulta;
};
const LegacyPages kLegacyPages[] = {
    {"SP", "P", "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx",
     "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"},
    {"SP", "H",
     "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx",
     "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"},
};

// Namespace (WSDL) and action (SOAP) sections of layout 4.00: key, then the
// text after the layout namespace in WSDL_V4, SOAP_V4, WSDL_V4_SP,
// SOAP_V4_SP and SOAP_V4_BA.
const char *const kWsdlSections[] = {"WSDL_V4", "SOAP_V4", "WSDL_V4_SP", "SOAP_V4_SP", "SOAP_V4_BA"};
const char *const kWsdl[][6] = {
    {"NFeAutorizacao_4.00", "/wsdl/NFeAutorizacao4", "/wsdl/NFeAutorizacao4/nfeAutorizacaoLote",
     "/wsdl/NfeAutorizacao4", "/wsdl/NfeAutorizacao4/nfeAutorizacaoLote",
     "/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"},
    {"NFeRetAutorizacao_4.00", "/wsdl/NFeRetAutorizacao4", "/wsdl/NFeRetAutorizacao4/nfeRetAutorizacaoLote",
     "/wsdl/NfeRetAutorizacao4", "/wsdl/NfeRetAutorizacao4/nfeRetAutorizacaoLote",
     "/wsdl/NFeRetAutorizacao4/nfeRetAutorizacaoLote"},
    {"NfeInutilizacao_4.00", "/wsdl/NFeInutilizacao4", "/wsdl/NFeInutilizacao4/nfeInutilizacaoNF",
     "/wsdl/NfeInutilizacao4", "/wsdl/NfeInutilizacao4/nfeInutilizacaoNF",
     "/wsdl/NFeInutilizacao4/nfeInutilizacaoNF"},
    {"NFeConsultaProtocolo_4.00", "/wsdl/NFeConsultaProtocolo4", "/wsdl/NFeConsultaProtocolo4/nfeConsultaNF",
     "/wsdl/NfeConsulta4", "/wsdl/NfeConsulta4/nfeConsultaNF", "/wsdl/NFeConsulta4/nfeConsultaNF"},
    {"NFeStatusServico_4.00", "/wsdl/NFeStatusServico4", "/wsdl/NFeStatusServico4/nfeStatusServicoNF",
     "/wsdl/NfeStatusServico4", "/wsdl/NfeStatusServico4/nfeStatusServicoNF",
     "/wsdl/NFeStatusServico4/nfeStatusServicoNF"},
    {"RecepcaoEvento_4.00", "/wsdl/NFeRecepcaoEvento4", "/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento",
     "/wsdl/RecepcaoEvento4", "/wsdl/RecepcaoEvento4/nfeRecepcaoEventoNF",
     "/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEventoNF"},
    {"CadConsultaCadastro_4.00", "/wsdl/CadConsultaCadastro4", "/wsdl/CadConsultaCadastro4/consultaCadastro",
     "/wsdl/CadConsultaCadastro4", "/wsdl/CadConsultaCadastro4/consultaCadastro",
     "/wsdl/CadConsultaCadastro4/consultaCadastro"},
};

// Sections that name a SOAP-action section.
const char *const kSoapActionOf[][2] = {{"NFe_BA_P", "SOAP_V4_BA"}, {"NFe_BA_H", "SOAP_V4_BA"}};

[[noreturn]] void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read ") + path);
    return f.readAll();
}

// Authority name of the lists -> the part of the section name.
QString SectionPart(const QString &authority)
{
    if (authority == QLatin1String("SVCAN"))
        return QStringLiteral("SVC-AN");
    if (authority == QLatin1String("SVCRS"))
        return QStringLiteral("SVC-RS");
    return authority;
}

using Keys = std::vector<std::pair<QString, QString>>;
// authority ("AM", "SVRS", ...) + "_" + env ("P"/"H") -> keys in list order.
using Endpoints = QMap<QString, Keys>;

const ServiceMap *FindService(const QString &element, const QString &model)
{
    for (const ServiceMap &s : kServices)
        if (element == QLatin1String(s.element) &&
            (!*s.model || model == QLatin1String(s.model)))
            return &s;
    return nullptr;
}

bool IsVersion(const QString &v)
{
    return v.size() == 4 && v[0].isDigit() && v[1] == u'.' && v[2].isDigit() && v[3].isDigit();
}

Endpoints ReadEndpoints(const QString &path, const QString &model)
{
    Endpoints result;
    QXmlStreamReader xml(ReadFile(path));
    QString authority, env;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("homologacao") || xml.name() == QLatin1String("producao"))
                env.clear();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("sigla")) {
            authority = xml.readElementText().trimmed();
        } else if (name == QLatin1String("homologacao")) {
            env = QStringLiteral("H");
        } else if (name == QLatin1String("producao")) {
            env = QStringLiteral("P");
        } else if (!env.isEmpty()) {
            const QString version = xml.attributes().value(QLatin1String("version")).toString();
            const QString url = xml.readElementText().trimmed();
            const ServiceMap *s = FindService(name, model);
            if (!s || url.isEmpty())
                continue;
            QString key = QLatin1String(s->key);
            if (QLatin1String(s->version) != QLatin1String("-")) {
                const QString v = *s->version ? QString::fromLatin1(s->version) : version;
                if (!IsVersion(v))
                    Fail(QStringLiteral("%1: %2 of %3 has version '%4'").arg(path, name, authority, v));
                key += u'_' + v;
            }
            Keys &keys = result[authority + u'_' + env];
            for (const auto &kv : keys)
                if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                    Fail(QStringLiteral("%1: %2 twice for %3").arg(path, key, authority));
            keys.emplace_back(key, url);
        }
    }
    if (xml.hasError())
        Fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
    return result;
}

QJsonObject ReadJson(const QString &path)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(ReadFile(path), &err);
    if (!doc.isObject())
        Fail(QStringLiteral("%1: %2").arg(path, err.errorString()));
    return doc.object();
}

const LegacyPages *FindLegacy(const QString &state, const QString &env)
{
    for (const LegacyPages &l : kLegacyPages)
        if (state == QLatin1String(l.state) && env == QLatin1String(l.env))
            return &l;
    return nullptr;
}

class Writer {
public:
    void Comment(const QString &text) { lines_ << QStringLiteral("; ") + text; }
    void Section(const QString &name)
    {
        if (!lines_.isEmpty())
            lines_ << QString();
        lines_ << u'[' + name + u']';
        ++sections_;
    }
    void Key(const QString &key, const QString &value) { lines_ << key + u'=' + value; }
    void Keys(const ::Keys &keys)
    {
        for (const auto &kv : keys)
            Key(kv.first, kv.second);
    }
    QString Text() const { return lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
    int SectionCount() const { return sections_; }

private:
    QStringList lines_;
    int sections_ = 0;
};

const char *const kEnvs[] = {"P", "H"};

// The model's state sections: own addresses, or "Usar" to the authority.
void WriteStates(Writer &w, const QString &prefix, const QString &model, const Endpoints &ep,
                 const QJsonObject &authorities, const QJsonObject &consulta)
{
    for (const char *st : kStates) {
        const QString state = QLatin1String(st);
        const QString authority = authorities.value(state).toString();
        if (authority.isEmpty())
            Fail(QStringLiteral("no authority for %1 model %2").arg(state, model));
        for (const char *e : kEnvs) {
            const QString env = QLatin1String(e);
            const QString name = prefix + u'_' + state + u'_' + env;
            w.Section(name);
            for (const auto &so : kSoapActionOf)
                if (name == QLatin1String(so[0]))
                    w.Key(QStringLiteral("SoapAction"), QLatin1String(so[1]));
            Keys keys = ep.value(state + u'_' + env);
            if (authority != state) {
                // Served by another authority, keeping what the state has of its own.
                w.Key(QStringLiteral("Usar"), prefix + u'_' + SectionPart(authority) + u'_' + env);
            } else if (keys.empty()) {
                Fail(QStringLiteral("no addresses of %1 for model %2").arg(state, model));
            }
            if (model == QLatin1String("65")) {
                const QString page = consulta.value(env == QLatin1String("P") ? QStringLiteral("1")
                                                                              : QStringLiteral("2"))
                                         .toObject()
                                         .value(state)
                                         .toString();
                if (!page.isEmpty())
                    keys.emplace_back(QStringLiteral("URL-ConsultaNFCe"), page);
                if (const LegacyPages *l = FindLegacy(state, env)) {
                    for (auto &kv : keys)
                        if (kv.first.startsWith(u"URL-"))
                            kv.first += QStringLiteral("_1.00");
                    keys.emplace_back(QStringLiteral("URL-QRCode"), QLatin1String(l->qrCode));
                    keys.emplace_back(QStringLiteral("URL-ConsultaNFCe"), QLatin1String(l->consulta));
                }
            }
            w.Keys(keys);
        }
    }
}

void WriteAuthorities(Writer &w, const QString &prefix, const Endpoints &ep, const QStringList &names,
                      const QStringList &empty)
{
    for (const QString &authority : names) {
        for (const char *e : kEnvs) {
            const QString env = QLatin1String(e);
            w.Section(prefix + u'_' + SectionPart(authority) + u'_' + env);
            if (empty.contains(authority))
                continue;
            const Keys keys = ep.value(authority + u'_' + env);
            if (keys.empty())
                Fail(QStringLiteral("no addresses of %1 %2").arg(prefix, authority));
            w.Keys(keys);
        }
    }
}

QByteArray CppResource(const QString &text)
{
    QByteArray out;
    out += "// Generated by gen_services_table from the authorities' public address lists. Do not edit.\n"
           "#include \"dfe/dfe_resources.h\"\n\n"
           "namespace {\n\nconst char kFisNFeServicos[] =\n";
    const QByteArray bytes = text.toLatin1();
    QByteArray line = "    \"";
    for (char c : bytes) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            out += line + "\\n\"\n";
            line = "    \"";
        } else if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else {
            line += c;
        }
    }
    if (line != "    \"")
        out += line + "\"\n";
    out += "    ;\n\n} // namespace\n\n"
           "const TRecursoInterno kRecursosInternos[] = {\n"
           "    {\"" + QByteArray(kResourceName) + "\", kFisNFeServicos, sizeof(kFisNFeServicos) - 1},\n"
           "};\n"
           "const int kNumRecursosInternos = int(sizeof(kRecursosInternos) / sizeof(kRecursosInternos[0]));\n";
    return out;
}

void WriteIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return;
    old.close();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        Fail(QStringLiteral("cannot write ") + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_services_table <data folder> <out.cpp> [<out.ini>]\n");
        return 2;
    }
    try {
        const QString dir = QString::fromLocal8Bit(argv[1]) + u'/';
        const Endpoints nfe = ReadEndpoints(dir + QStringLiteral("sped-nfe__wsnfe_4.00_mod55.xml"),
                                            QStringLiteral("55"));
        const Endpoints nfce = ReadEndpoints(dir + QStringLiteral("sped-nfe__wsnfe_4.00_mod65.xml"),
                                             QStringLiteral("65"));
        const QJsonObject authorities = ReadJson(dir + QStringLiteral("sped-nfe__autorizadores.json"));
        const QJsonObject consulta = ReadJson(dir + QStringLiteral("sped-nfe__uri_consulta_nfce.json"));

        Writer w;
        w.Comment(QStringLiteral("Enderecos dos webservices das autorizadoras de NF-e e NFC-e"));
        w.Comment(QStringLiteral("Secoes: <modelo>_<UF ou autorizadora>_<P producao, H homologacao>"));
        WriteStates(w, QStringLiteral("NFe"), QStringLiteral("55"), nfe, authorities.value(u"55").toObject(),
                    consulta);
        WriteAuthorities(w, QStringLiteral("NFe"), nfe,
                         {QStringLiteral("SVAN"), QStringLiteral("SVRS"), QStringLiteral("SVCAN"),
                          QStringLiteral("SVCRS"), QStringLiteral("AN")},
                         {});
        WriteStates(w, QStringLiteral("NFCe"), QStringLiteral("65"), nfce, authorities.value(u"65").toObject(),
                    consulta);
        WriteAuthorities(w, QStringLiteral("NFCe"), nfce, {QStringLiteral("SVAN"), QStringLiteral("SVRS")},
                         {QStringLiteral("SVAN")});
        for (int col = 0; col < 5; ++col) {
            w.Section(QLatin1String(kWsdlSections[col]));
            for (const auto &row : kWsdl)
                w.Key(QLatin1String(row[0]), QLatin1String(kNamespace) + QLatin1String(row[col + 1]));
        }
        if (w.SectionCount() != 127)
            Fail(QStringLiteral("%1 sections written, 127 expected").arg(w.SectionCount()));

        const QString text = w.Text();
        for (QChar c : text)
            if (c.unicode() < 0x20 ? c != u'\r' && c != u'\n' : c.unicode() > 0x7E)
                Fail(QStringLiteral("character U+%1 in the table").arg(c.unicode(), 4, 16, QChar(u'0')));
        WriteIfChanged(QString::fromLocal8Bit(argv[2]), CppResource(text));
        if (argc > 3)
            WriteIfChanged(QString::fromLocal8Bit(argv[3]), text.toLatin1());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gen_services_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
