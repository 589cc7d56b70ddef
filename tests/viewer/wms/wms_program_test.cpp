// atacor-wms as a program over the sample data, on a free localhost port:
// GetMap of a region's whole extent in the data's CRS is atacor-cli
// render's picture of that view pixel for pixel; GetFeatureInfo as text at
// Santiago is atacor-cli report's text; a bad request is an HTTP 400 with
// the exception report; many clients at once get what one gets alone; a
// client that sends nothing holds no one up; SIGTERM ends it cleanly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QXmlStreamReader>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/temp_directory.h"

namespace atacor::wms {
namespace {

using fixtures::RunCommand;
using fixtures::ShellQuote;

// The server as a child process; its port from the line it writes when listening.
class Server {
 public:
  Server() {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 2);
      close(out[0]);
      execl(ATACOR_WMS, ATACOR_WMS, "--data", ATACOR_SAMPLE_DIR, "--port", "0", "--listen", "127.0.0.1", "--threads",
            "8", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    const std::size_t colon = line.find("127.0.0.1:");
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 10);
  }
  ~Server() {
    if (pid_ > 0 && !stopped_) Stop();
  }
  // SIGTERM; the exit status.
  int Stop() {
    stopped_ = true;
    kill(pid_, SIGTERM);
    int status = -1;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool stopped_ = false;
};

class WmsProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access((std::string(ATACOR_SAMPLE_DIR) + "/Comunas.txt").c_str(), R_OK) != 0) return;
    server = new Server();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server) GTEST_SKIP() << "sample data not built (build the sample_data target)";
    ASSERT_GT(server->Port(), 0) << "atacor-wms did not say where it listens";
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    client->set_read_timeout(30, 0);
  }
  httplib::Result Get(const std::string& target) { return client->Get(target.c_str()); }
  static fixtures::ProgramRun Cli(const std::string& arguments) {
    return RunCommand(std::string("QT_QPA_PLATFORM=offscreen ") + ShellQuote(ATACOR_CLI) + " --data " +
                      ShellQuote(ATACOR_SAMPLE_DIR) + " " + arguments);
  }

  static Server* server;
  std::unique_ptr<httplib::Client> client;
};
Server* WmsProgram::server = nullptr;

// The region's EPSG:32719 bounding box in the capabilities.
std::array<double, 4> UtmBounds(const std::string& capabilities, const std::string& region) {
  QXmlStreamReader reader(QByteArray::fromStdString(capabilities));
  bool inRegion = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"Name") inRegion = reader.readElementText().toStdString() == region;
    if (inRegion && reader.isStartElement() && reader.name() == u"BoundingBox" &&
        reader.attributes().value("CRS") == u"EPSG:32719") {
      const auto a = reader.attributes();
      return {a.value("minx").toDouble(), a.value("miny").toDouble(), a.value("maxx").toDouble(),
              a.value("maxy").toDouble()};
    }
  }
  return {};
}

std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

QImage Decode(const std::string& png) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(WmsProgram, GetMapOfARegionsWholeExtentIsTheRendersPicture) {
  const httplib::Result capabilities = Get("/wms?SERVICE=WMS&REQUEST=GetCapabilities");
  ASSERT_TRUE(capabilities);
  fixtures::TempDirectory dir;
  const struct {
    const char* region;
    const char* style;
    const char* fill;
    int width, height;
  } cases[] = {{"Chile", "contornos", "none", 640, 480}, {"5_METRO", "zonas", "zonas", 500, 700},
               {"12VA", "comunas", "comunas", 800, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    const std::array<double, 4> e = UtmBounds(capabilities->body, c.region);
    ASSERT_LT(e[0], e[2]);
    // The view render shows: the whole extent at one scale, from its corner.
    const double s = std::min(c.width / (e[2] - e[0]), c.height / (e[3] - e[1]));
    const std::string bbox =
        Number(e[0]) + "," + Number(e[1]) + "," + Number(e[0] + c.width / s) + "," + Number(e[1] + c.height / s);
    const httplib::Result map =
        Get(std::string("/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=") + c.region + "&STYLES=" + c.style +
            "&CRS=EPSG:32719&BBOX=" + bbox + "&WIDTH=" + std::to_string(c.width) + "&HEIGHT=" +
            std::to_string(c.height) + "&FORMAT=image/png&BGCOLOR=0xE0E0E0");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->status, 200) << map->body;
    const std::string file = dir.File(std::string(c.region) + ".png");
    const std::string region = std::string(c.region) == "Chile" ? "Chile" : std::string("REGIONES/") + c.region;
    ASSERT_EQ(Cli("render " + region + " -o " + ShellQuote(file) + " --no-scale-bar --fill " + c.fill +
                  " --size " + std::to_string(c.width) + "x" + std::to_string(c.height))
                  .status,
              0);
    QImage rendered(QString::fromStdString(file));
    EXPECT_EQ(Decode(map->body), rendered.convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(WmsProgram, GetFeatureInfoAsTextAtSantiagoIsTheReportsText) {
  // 346816, 6296840 is the centre of pixel (50, 50) of a 101-pixel square of 1 km.
  const std::string query =
      "/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetFeatureInfo&LAYERS=Chile&QUERY_LAYERS=Chile&CRS=EPSG:32719"
      "&BBOX=346316,6296340,347316,6297340&WIDTH=101&HEIGHT=101&I=50&J=50&INFO_FORMAT=text/plain";
  const httplib::Result info = Get(query);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, 200);
  const fixtures::ProgramRun report = Cli("report Chile 346816 6296840");
  ASSERT_EQ(report.status, 0);
  EXPECT_EQ(info->body, report.out);
  const httplib::Result crop = Get(query + "&CULTIVO=ma%C3%ADz&RIEGO=goteo");
  ASSERT_TRUE(crop);
  EXPECT_EQ(crop->body, Cli("report --cultivo 'maíz' --riego goteo Chile 346816 6296840").out);
}

TEST_F(WmsProgram, ABadRequestIsAFourHundredWithTheExceptionReport) {
  const httplib::Result bad = Get(
      "/wms?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=nada&CRS=EPSG:32719&BBOX=1,2&WIDTH=99999&HEIGHT=-1"
      "&FORMAT=image/png");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  EXPECT_EQ(bad->get_header_value("Content-Type"), "text/xml; charset=UTF-8");
  EXPECT_NE(bad->body.find("<ServiceException code=\"LayerNotDefined\""), std::string::npos);
  // A target over the server's bound is refused before the service sees it.
  const httplib::Result huge = Get("/wms?" + std::string(20000, 'a'));
  ASSERT_TRUE(huge);
  EXPECT_GE(huge->status, 400);
}

TEST_F(WmsProgram, ManyClientsAtOnceGetWhatOneGetsAlone) {
  std::vector<std::string> tiles;
  for (int x = 75; x < 79; ++x)
    for (int y = 151; y < 155; ++y) tiles.push_back("/tiles/Chile/8/" + std::to_string(x) + "/" + std::to_string(y) + ".png");
  tiles.push_back("/tiles/etp/6/19/37.png");
  tiles.push_back("/tiles/Chile/7/38/76.png?style=zonas");
  std::vector<std::string> alone;
  for (const std::string& t : tiles) {
    const httplib::Result r = Get(t);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << t;
    alone.push_back(r->body);
  }
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> clients;
  for (int k = 0; k < 8; ++k)
    clients.emplace_back([&, k] {
      httplib::Client c("127.0.0.1", server->Port());
      for (int round = 0; round < 3; ++round)
        for (std::size_t t = 0; t < tiles.size(); ++t) {
          const httplib::Result r = c.Get(tiles[(t + static_cast<std::size_t>(k)) % tiles.size()].c_str());
          wrong[static_cast<std::size_t>(k)] += !r || r->body != alone[(t + static_cast<std::size_t>(k)) % tiles.size()];
        }
    });
  for (std::thread& c : clients) c.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST_F(WmsProgram, AClientThatSendsNothingHoldsNoOneUp) {
  // Eight silent connections, as many as the server's drawing threads.
  std::vector<int> silent;
  for (int k = 0; k < 8; ++k) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    silent.push_back(fd);
  }
  const auto start = std::chrono::steady_clock::now();
  const httplib::Result r = Get("/tiles/Chile/5/9/18.png");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // Answered at once, without waiting for the server to give up on them.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (const int fd : silent) close(fd);
}

// The same program as FastCGI workers, asked through libfcgi's cgi-fcgi as a
// web server would: the same answers, its host from the web server's
// parameters, and the status line in the Status header.
TEST_F(WmsProgram, AsFastCgiWorkersItAnswersAsOverHttp) {
  if (RunCommand("command -v cgi-fcgi").out.empty()) GTEST_SKIP() << "cgi-fcgi (libfcgi-bin) is not installed";
  // A free port: bound, then given up for the workers.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  close(probe);
  const pid_t workers = fork();
  if (workers == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execl(ATACOR_WMS, ATACOR_WMS, "--data", ATACOR_SAMPLE_DIR, "--fastcgi", ("127.0.0.1:" + port).c_str(), "--threads",
          "2", static_cast<char*>(nullptr));
    _exit(127);
  }
  auto ask = [&](const std::string& target) {
    const std::size_t question = target.find('?');
    const std::string query = question == std::string::npos ? "" : target.substr(question + 1);
    return RunCommand("REQUEST_METHOD=GET REQUEST_URI=" + ShellQuote(target) + " QUERY_STRING=" + ShellQuote(query) +
                      " HTTP_HOST=mapas.example.cl SERVER_PORT=8000 cgi-fcgi -bind -connect 127.0.0.1:" + port);
  };
  fixtures::ProgramRun answer;
  for (int k = 0; k < 100 && answer.out.empty(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    answer = ask("/wms?SERVICE=WMS&REQUEST=GetCapabilities");
  }
  EXPECT_EQ(answer.out.rfind("Status: 200 OK\r\nContent-Type: text/xml; charset=UTF-8\r\n", 0), 0u) << answer.out.substr(0, 200);
  EXPECT_NE(answer.out.find("xlink:href=\"http://mapas.example.cl:8000/wms?\""), std::string::npos);
  const std::string tile = "/tiles/Chile/7/38/76.png?style=zonas";
  const fixtures::ProgramRun picture = ask(tile);
  const std::size_t body = picture.out.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  const httplib::Result overHttp = Get(tile);
  ASSERT_TRUE(overHttp);
  EXPECT_EQ(picture.out.substr(body + 4), overHttp->body);
  EXPECT_NE(picture.out.find("Content-Length: " + std::to_string(overHttp->body.size()) + "\r\n"), std::string::npos);
  EXPECT_EQ(ask("/wms?SERVICE=WMS&REQUEST=GetMap").out.rfind("Status: 400 Bad Request\r\n", 0), 0u);
  kill(workers, SIGTERM);
  int status = -1;
  waitpid(workers, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the workers end cleanly on SIGTERM";
}

// Last: the server stops.
TEST_F(WmsProgram, ZzSigtermEndsTheServerCleanly) { EXPECT_EQ(server->Stop(), 0); }

}  // namespace
}  // namespace atacor::wms
