// The web layer against a real HTTPS server on loopback: every way an exchange can end comes back
// as one answer, of the class the game words its message by, within the request's timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/Web.h"
#include "support/LocalServices.h"

namespace {

using platform::Web;
using platform::WebAnswer;
using platform::WebError;
using Clock = std::chrono::steady_clock;

// Polls as the frame loop does until the answer comes or `limit` seconds pass.
std::optional<WebAnswer> Await(platform::WebRequestId, std::optional<WebAnswer>& slot, double limit) {
  // The steady clock keeps the limit honest when the wall clock is set during a run, and the
  // double duration lets a caller pass fractions of a second.
  const auto end = Clock::now() + std::chrono::duration<double>(limit);
  while (!slot && Clock::now() < end) {
    // The request's callback runs from Poll and fills the caller's variable. `slot` is a reference
    // to that variable, which is how the loop notices the answer and stops.
    Web::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Running out of time gives an empty optional rather than a failure, so callers assert on their
  // own variable afterwards.
  return slot;
}

struct Case {
  const char* name;
  const char* mode;  // the server's mode for the path; nullptr = no server involved
  // A function rather than a finished string, because the cases are built before SetUpTestSuite
  // has created the server whose url() they need.
  std::string (*url)(const testsupport::LocalServices&);
  WebError expected;
  // Must not be null, since the test dereferences it; an empty string skips the message check.
  const char* messageHas;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string TimeUrl(const testsupport::LocalServices& s) { return s.url() + "/_webservices/currenttime.php"; }
std::string ClosedUrl(const testsupport::LocalServices&) {
  return "https://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/x";
}
// The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
// network.
std::string UnknownHostUrl(const testsupport::LocalServices&) { return "https://no-such-host.invalid/x"; }
std::string MissingUrl(const testsupport::LocalServices& s) { return s.url() + "/no/such/page"; }

// One server is shared through the static pointer. The parameterized cases and the plain TEST_F
// ones count as two suites, so the server is started and deleted once for each.
class WebExchange : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    server_ = new testsupport::LocalServices();
    ASSERT_TRUE(server_->Start());
  }
  static void TearDownTestSuite() {
    Web::CancelAll();
    delete server_;
    server_ = nullptr;
    platform::Services::SetBaseUrl("");
    Web::SetCAFile("");
  }
  // A mode set by one test would otherwise still apply to the next, as they share the server.
  void SetUp() override { ASSERT_TRUE(server_->Control({{"reset", true}})); }
  // The callbacks capture locals of the test by reference. A test that gave up early must not
  // leave a request that could answer into a dead stack frame.
  void TearDown() override { Web::CancelAll(); }
  static testsupport::LocalServices* server_;
};
testsupport::LocalServices* WebExchange::server_ = nullptr;

TEST_P(WebExchange, EndsInOneAnswerOfItsClass) {
  const Case& c = GetParam();
  if (c.mode) {
    ASSERT_TRUE(server_->Control({{"mode", c.mode}, {"path", "/_webservices"}}));
  }
  std::optional<WebAnswer> answer;
  int calls = 0;
  const auto start = Clock::now();
  // The last two arguments are a 1 s timeout and a body cap of 64 << 10 = 65536 bytes; the
  // "stalled" and "over the cap" cases run into them.
  auto id = Web::Get(
      c.url(*server_),
      [&](const WebAnswer& a) {
        ++calls;
        answer = a;
      },
      1.0, 64 << 10);
  EXPECT_FALSE(answer) << "answered inside the call";
  Await(id, answer, 5);
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(answer) << c.name << ": no answer within 5 s";
  EXPECT_EQ(answer->error, c.expected) << c.name << ": " << answer->message;
  if (*c.messageHas) {
    EXPECT_NE(answer->message.find(c.messageHas), std::string::npos) << answer->message;
  }
  if (!answer->Ok()) {
    EXPECT_TRUE(answer->body.empty());
  }
  // The 1.5 s above the timeout is slack for scheduling and polling on a busy machine.
  EXPECT_LT(took, 2.5) << c.name << " outlived its 1 s timeout";
  // Later polls never call it again.
  for (int i = 0; i < 20; ++i) Web::Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Web::Pending(), 0);
}

// Both 404 and 500 count as ServerNotAvailable, while the 400 in the form test further down counts
// as Other.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WebExchange,
    ::testing::Values(Case{"happy", nullptr, TimeUrl, WebError::None, ""},
                      Case{"closed port", nullptr, ClosedUrl, WebError::ServerNotAvailable, "connect"},
                      Case{"unknown host", nullptr, UnknownHostUrl, WebError::NoConnection, "resolve"},
                      Case{"404", nullptr, MissingUrl, WebError::ServerNotAvailable, "not found"},
                      Case{"500", "500", TimeUrl, WebError::ServerNotAvailable, ""},
                      Case{"stalled", "stall", TimeUrl, WebError::Other, "timeout"},
                      Case{"over the cap", "huge", TimeUrl, WebError::Other, "larger than"},
                      Case{"broken body", "broken", TimeUrl, WebError::None, ""},
                      // The layer hands damaged bodies on as they came: judging them is the reader's job.
                      Case{"fuzzed body", "fuzz", TimeUrl, WebError::None, ""}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "over the cap" becomes
      // "over_the_cap".
      std::string n = info.param.name;
      for (auto& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(WebExchange, AnUntrustedCertificateIsRefused) {
  Web::SetCAFile("/etc/ssl/certs/ca-certificates.crt");  // the system's authorities: not ours
  std::optional<WebAnswer> answer;
  auto id = Web::Get(TimeUrl(*server_), [&](const WebAnswer& a) { answer = a; });
  Await(id, answer, 5);
  // Put back before the first ASSERT, because a failing one returns at once and would leave later
  // tests with the wrong authorities.
  Web::SetCAFile(server_->caFile());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error, WebError::Other) << answer->message;
}

TEST_F(WebExchange, AFormPostArrivesAndACancelledRequestNeverAnswers) {
  // The 0.3 s delay keeps the first request unanswered while it is being cancelled. The form goes
  // to /backend, outside the slowed path.
  ASSERT_TRUE(server_->Control({{"mode", "slow"}, {"path", "/_webservices"}, {"slowSeconds", 0.3}}));
  bool cancelledCalled = false;
  auto cancelled = Web::Get(TimeUrl(*server_), [&](const WebAnswer&) { cancelledCalled = true; });
  EXPECT_TRUE(Web::Cancel(cancelled));
  // Once cancelled, the id no longer names a pending request, so a second Cancel reports false.
  EXPECT_FALSE(Web::Cancel(cancelled));
  std::optional<WebAnswer> answer;
  auto id =
      Web::PostForm(server_->url() + "/backend/login", {{"email", "*123#"}}, [&](const WebAnswer& a) { answer = a; });
  Await(id, answer, 5);
  ASSERT_TRUE(answer);
  // The backend wants JSON: a form is refused with a 400, which is no server failure.
  EXPECT_EQ(answer->error, WebError::Other);
  EXPECT_EQ(answer->status, 400);
  // Checked only after Await has been polling, since that is when a surviving callback would run.
  EXPECT_FALSE(cancelledCalled);
}

}  // namespace
