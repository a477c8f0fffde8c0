#include "platform/ui/box_script.h"

namespace {

QString Describe(TBoxRequest::Kind kind, const QString &title, const QString &text)
{
    if (kind == TBoxRequest::OpenFile)
        return QStringLiteral("file ") + title;
    if (kind == TBoxRequest::SaveFile)
        return QStringLiteral("save file ") + title;
    if (kind == TBoxRequest::Folder)
        return QStringLiteral("folder ") + title;
    return (kind == TBoxRequest::Input ? QStringLiteral("input ") : QString()) + title + QStringLiteral(" | ") + text;
}

} // namespace

TBoxScript::TBoxScript(TOthers others) : othersMode_(others), previous_(SetBoxHandler(this)) {}

TBoxScript::~TBoxScript() { SetBoxHandler(previous_); }

void TBoxScript::Expect(const QString &text, const QString &title, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Message, text, title, QString(), answer});
}

void TBoxScript::ExpectFailure(const QString &context, const QString &title, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Message, context, title, QString(), answer, true});
}

void TBoxScript::ExpectInput(const QString &prompt, const QString &title, const QString &typed, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Input, prompt, title, typed, answer});
}

void TBoxScript::ExpectOpenFile(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::OpenFile, QString(), title, chosen, answer});
}

void TBoxScript::ExpectSaveFile(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::SaveFile, QString(), title, chosen, answer});
}

void TBoxScript::ExpectFolder(const QString &title, const QString &chosen, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Folder, QString(), title, chosen, answer});
}

TBoxAnswer TBoxScript::Show(const TBoxRequest &r)
{
    log_ << Describe(r.kind, r.title, r.text);
    texts_ << r.text;
    if (refuseWhile_ && refuseWhile_())
        unexpected_ << QStringLiteral("box shown while ") + refuseWhat_ + QStringLiteral(": ") +
                           Describe(r.kind, r.title, r.text);
    const bool dialog =
        r.kind == TBoxRequest::OpenFile || r.kind == TBoxRequest::SaveFile || r.kind == TBoxRequest::Folder;
    if (r.kind == TBoxRequest::SaveFile)
        proposed_ = r.value;
    if (!pending_.empty()) {
        const Step &s = pending_.front();
        const QString causeAfter = s.text + u'\r';
        const bool sameText = s.withCause ? r.text.startsWith(causeAfter) && r.text.size() > causeAfter.size()
                                          : s.text == r.text || dialog;
        if (s.kind == r.kind && sameText && s.title == r.title) {
            const QString unchanged = dialog ? QString() : r.value;
            const TBoxAnswer a{s.answer, s.answer == mrOk ? s.typed : unchanged};
            pending_.pop_front();
            return a;
        }
    }
    if (othersMode_ == OthersAnswered) {
        if (others_.empty())
            return {};
        const TBoxAnswer a = others_.front();
        others_.pop_front();
        return a;
    }
    unexpected_ << QStringLiteral("unexpected box: ") + Describe(r.kind, r.title, r.text);
    return {mrCancel, r.value};
}

QStringList TBoxScript::Failures() const
{
    QStringList all = unexpected_;
    for (const Step &s : pending_)
        all << QStringLiteral("box never shown: ") +
                   Describe(s.kind, s.title, s.withCause ? s.text + QStringLiteral("\\r<cause>") : s.text);
    return all;
}
