#include "platform/cep/fis_cep.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

EFisCEPException::EFisCEPException(const QString &message) : std::runtime_error(message.toStdString()) {}

TFisCEP::TFisCEP()
{
    SetMaxResposta(kMaxRespostaCEP);
    SetTimeOutPadrao(kTimeOutCEPPadrao);
    SetTimeOut(0);
}
TFisCEP::~TFisCEP() = default;

namespace {

bool OitoDigitos(const QString &s)
{
    if (s.size() != 8)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

std::vector<TFisCEPEndereco> TFisCEP::LerResposta(const QByteArray &json)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    const QJsonValue lista = doc.isObject() ? doc.object().value(QStringLiteral("enderecos")) : QJsonValue();
    if (erro.error != QJsonParseError::NoError || !lista.isArray())
        throw EFisCEPException(QStringLiteral("Resposta inválida do serviço de CEP"));
    std::vector<TFisCEPEndereco> r;
    for (const QJsonValue &v : lista.toArray()) {
        if (!v.isObject())
            throw EFisCEPException(QStringLiteral("Resposta inválida do serviço de CEP"));
        const QJsonObject o = v.toObject();
        const auto campo = [&o](const char *nome) { return o.value(QLatin1String(nome)).toString(); };
        r.push_back({campo("CEP"), campo("Tipo_Logradouro"), campo("Logradouro"), campo("Complemento"),
                     campo("Bairro"), campo("Municipio"), campo("UF")});
    }
    return r;
}

int TFisCEP::BuscarPorCEP(const QString &cep)
{
    enderecos_.clear();
    const QString digitos = QString(cep).remove(u'-').trimmed();
    if (!OitoDigitos(digitos))
        throw EFisCEPException(QStringLiteral("CEP inválido: \"%1\"").arg(cep));
    if (webService_ == wsNenhum)
        throw EFisCEPException(QStringLiteral("Nenhum WebService de CEP informado"));
    if (url_.trimmed().isEmpty())
        throw EFisCEPException(QStringLiteral("Endereço do serviço de CEP não informado"));
    if (!url_.trimmed().startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EFisCEPException(QStringLiteral("O endereço do serviço de CEP (chave URL da seção CEP) deve começar com "
                                              "https://: a chave de acesso não é enviada sem criptografia"));

    SetReqHeaders(chaveAcesso_.isEmpty() ? QStringList()
                                         : QStringList{QStringLiteral("Authorization: Bearer ") + chaveAcesso_});
    try {
        HTTPGet(QString(url_).trimmed().replace(QStringLiteral("{CEP}"), digitos));
    } catch (const EFisHTTPException &e) {
        throw EFisCEPException(e.Message());
    }
    enderecos_ = LerResposta(RespHTTP());
    if (onBuscaEfetuada_)
        onBuscaEfetuada_();
    return static_cast<int>(enderecos_.size());
}
