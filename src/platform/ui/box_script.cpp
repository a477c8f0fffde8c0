#include "platform/ui/box_script.h"

namespace {

QString Describe(TBoxRequest::Kind kind, const QString &title, const QString &text)
{
    return (kind == TBoxRequest::Input ? QStringLiteral("input ") : QString()) + title + QStringLiteral(" | ") + text;
}

} // namespace

TBoxScript::TBoxScript() : previous_(SetBoxHandler(this)) {}

TBoxScript::~TBoxScript() { SetBoxHandler(previous_); }

void TBoxScript::Expect(const QString &text, const QString &title, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Message, text, title, QString(), answer});
}

void TBoxScript::ExpectInput(const QString &prompt, const QString &title, const QString &typed, TModalResult answer)
{
    pending_.push_back({TBoxRequest::Input, prompt, title, typed, answer});
}

TBoxAnswer TBoxScript::Show(const TBoxRequest &r)
{
    log_ << Describe(r.kind, r.title, r.text);
    if (!pending_.empty()) {
        const Step &s = pending_.front();
        if (s.kind == r.kind && s.text == r.text && s.title == r.title) {
            const TBoxAnswer a{s.answer, s.answer == mrOk ? s.typed : r.value};
            pending_.pop_front();
            return a;
        }
    }
    unexpected_ << QStringLiteral("unexpected box: ") + Describe(r.kind, r.title, r.text);
    return {mrCancel, r.value};
}

QStringList TBoxScript::Failures() const
{
    QStringList all = unexpected_;
    for (const Step &s : pending_)
        all << QStringLiteral("box never shown: ") + Describe(s.kind, s.title, s.text);
    return all;
}
