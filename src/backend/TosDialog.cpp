#include "src/backend/TosDialog.h"

namespace Rollshot::Backend {

TosDialog::TosDialog(Session* session, std::string locale, ITermsDialogView& view,
                     TermsStore& store)
    : _session(session),
      _locale(std::move(locale)),
      _view(view),
      _store(store),
      _version(store.Get().version) {}

void TosDialog::Initialize(std::function<void(TosState)> onSuccess, ErrorCallback onError) {
    if (!_session) {
        onSuccess(_store.Get().accepted ? TosState::TosStateAccepted
                                        : TosState::TosStateNotAccepted);
        return;
    }
    auto self = shared_from_this();
    _session->Client().Call(
        "GET", "/v1/terms", nullptr, true,
        [self, onSuccess = std::move(onSuccess),
         onError = std::move(onError)](const BackendAnswer& answer) {
            const nlohmann::json& body = answer.body;
            bool good = answer.Ok() && body.is_object() &&
                        body.value("accepted", nlohmann::json()).is_boolean() &&
                        body.value("version", nlohmann::json()).is_number_integer();
            if (!good) {
                onError(answer.status, answer.error.empty() ? "unexpected answer" : answer.error);
                return;
            }
            self->_version = body["version"].get<int>();
            if (body["accepted"].get<bool>()) {
                self->_store.Accept(self->_version, true);
                onSuccess(TosState::TosStateAccepted);
                return;
            }
            self->_store.SetKnownVersion(self->_version);
            const TermsStore::Record& stored = self->_store.Get();
            if (!stored.accepted || stored.synced || stored.version < self->_version) {
                onSuccess(TosState::TosStateNotAccepted);
                return;
            }
            // Accepted on this device while offline: the backend hears of it now.
            nlohmann::json accept = {{"version", self->_version}};
            self->_session->Client().Call("POST", "/v1/terms/accept", &accept, true,
                                          [self, onSuccess, onError](const BackendAnswer& answer) {
                                              if (!answer.Ok()) {
                                                  onError(answer.status, answer.error);
                                                  return;
                                              }
                                              self->_store.MarkSynced();
                                              onSuccess(TosState::TosStateAccepted);
                                          });
        });
}

void TosDialog::Show(std::function<void(TosState)> onDismissed) {
    auto self = shared_from_this();
    _view.Present(_version, [self, onDismissed = std::move(onDismissed)](bool accepted) {
        if (!accepted) {
            onDismissed(TosState::TosStateNotAccepted);
            return;
        }
        int version = self->_version;
        if (!self->_session) {
            self->_store.Accept(version, false);
            onDismissed(TosState::TosStateAccepted);
            return;
        }
        nlohmann::json body = {{"version", version}};
        self->_session->Client().Call("POST", "/v1/terms/accept", &body, true,
                                      [self, version, onDismissed](const BackendAnswer& answer) {
                                          // Accepted either way; unsent, it is sent later.
                                          self->_store.Accept(version, answer.Ok());
                                          onDismissed(TosState::TosStateAccepted);
                                      });
    });
}

void TosDialog::SyncStoredAcceptance(Session& session, TermsStore& store) {
    const TermsStore::Record& stored = store.Get();
    if (!stored.accepted || stored.synced || !session.GetCurrentPlayer()) {
        return;
    }
    nlohmann::json body = {{"version", stored.version}};
    session.Client().Call("POST", "/v1/terms/accept", &body, true,
                          [&store](const BackendAnswer& answer) {
                              if (answer.Ok()) {
                                  store.MarkSynced();
                              }
                          });
}

}  // namespace Rollshot::Backend
