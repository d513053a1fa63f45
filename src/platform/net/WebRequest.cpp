/*
 * Starts a GET through the running engine's HttpClient and turns the response that comes back into
 * the operation's success or failure. Without an engine the request fails at once through the same
 * Complete.
 */
#include "platform/net/WebRequest.h"

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(std::move(url), Body::Text);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  return std::make_shared<WebRequest>(std::move(url), Body::Image);
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() {
  if (!sent_) {
    sent_ = true;
    if (Engine* engine = Engine::Current()) {
      engine->GetOrAddSubsystem<HttpClient>().Send(shared_from_this());
    } else {
      WebResponse response;
      response.networkError = true;
      response.error = "no engine is running to send the request";
      Complete(std::move(response));
    }
  }
  return shared_from_this();
}

void WebRequest::Complete(WebResponse response) {
  // Stored before the operation ends, so whoever resumes can read it. The error text decides the
  // outcome, so a 404 fails too.
  response_ = std::move(response);
  if (response_.error.empty()) {
    Finish();
  } else {
    Fail(response_.error);
  }
}
