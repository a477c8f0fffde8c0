// fEnviaEmail: the XML and the receipt PDF of an issued NFC-e e-mailed to its
// customer through the service's mail component, configured from the
// settings window's e-mail controls by pConfigurarEmail (the sender: the
// SMTP user when it is an address, else the company's e-mail); the send
// itself, shared with the NF-e's (nfe_email.cpp), is pEnviaEmailDocumento.
#include "issuing/send/email.h"

#include "data/dm_conexao.h"
#include "dfe/fis_mail_smtp.h"
#include "issuing/send/reprint.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/db/z_query.h"
#include "platform/mail/smtp_mail.h"
#include "platform/ui/message_boxes.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <stdexcept>

namespace Emissao {

void pConfigurarEmail(TContextoEmissao &r)
{
    // The sender: the SMTP user when it is an address (most servers send
    // only as their user), else the company's e-mail.
    QString remetente = r.conf.edtSmtpUser.Text.trimmed();
    if (!EnderecoValido(remetente))
        remetente = r.dados.emitEmail.trimmed();
    if (!EnderecoValido(remetente))
        throw std::runtime_error("Remetente não configurado: informe um endereço de e-mail em \"Usuário\" "
                                 "(aba Email das configurações) ou no \"E-MAIL\" da empresa");
    TFisMailSmtp &m = r.mail;
    m.Host = r.conf.edtSmtpHost.Text;
    m.Port = r.conf.edtSmtpPort.Text;
    m.Username = r.conf.edtSmtpUser.Text;
    m.Password = r.conf.edtSmtpPass.Text;
    m.From = remetente;
    m.SetSSL(r.conf.cbEmailSSL.Checked);
    m.SetTLS(r.conf.cbEmailSSL.Checked);
    m.FromName = r.dados.emitFantasia;
    // The program's CA bundle, as for the tax authorities.
    m.ArquivoCA = r.dm.FisNFCE.Configuracoes().WebServices().ArquivoCA();
}

void pEnviaEmailDocumento(TContextoEmissao &r, const QString &camXml, int cliente)
{
    TZQuery cli(&r.dm.conexFDB);
    cli.SQL.Add(QStringLiteral("select EMAIL from ARQCLIC where CODIGO = :CODIGO"));
    cli.ParamByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("%1").arg(cliente, 5, 10, QLatin1Char('0')));
    cli.Open();
    const QString email = cli.IsEmpty() ? QString() : cli.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    if (email.isEmpty())
        throw std::runtime_error("Cliente sem e-mail cadastrado");

    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    notas.Clear();
    notas.LoadFromFile(camXml, false);
    pConfigurarEmail(r);
    r.dm.FisNFCE.SetMAIL(&r.mail);
    // The PDF of the document's own kind, whatever was printed last.
    r.danfe.SetFastFile(fModeloDoDocumento(r, notas.Items(0).NFe()));
    notas.Items(0).EnviarEmail(email, r.conf.edtEmailAssunto.Text, r.conf.mmEmailMsg.Lines, true);
    ShowMessage(QStringLiteral("E-MAIL ENVIADO COM SUCESSO PARA ") + email);
}

bool fEnviaEmail(TContextoEmissao &r, int nNota)
{
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("select CAM_XML, DEST_COD from NFCE_CAPA where CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
        q.Open();
        if (q.IsEmpty())
            return false;
        const QString camXml = q.FieldByName(QStringLiteral("CAM_XML")).AsString();
        const QString destCod = q.FieldByName(QStringLiteral("DEST_COD")).AsString().trimmed();
        if (camXml.isEmpty() || destCod.isEmpty() || destCod == u"0")
            return false;
        pEnviaEmailDocumento(r, camXml, destCod.toInt());
        return true;
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao Enviar E-mail: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace Emissao
