/*
 * Plays bot careers side by side and boils them down to figures per level. runBalanceReport starts
 * this same program once per seed through startChild, polls the children's pipes and lets
 * takeLines turn what arrives into attempts. When a pipe ends, finishChild reaps the process and
 * notes why the career stopped short. balanceReport then computes the table and the summary from
 * memory alone, and the JSON file, the chart and the printed summary are all made from that one
 * result.
 */
#include "app/balance_report.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/balance_chart.h"
#include "app/options.h"
#include "app/runner.h"
#include "platform/png.h"

namespace mb::app {

namespace {

double round2(double v) { return std::round(v * 100.0) / 100.0; }

bool isNormal(const nlohmann::json& a) { return a.value("mode", std::string()) == "Normal"; }
bool isWin(const nlohmann::json& a) { return a.value("result", std::string()) == "success"; }

// A career as the report reads it: its normal attempts level by level, and the rest.
struct CareerView {
  // The pointers lead into the career's own attempts vector, so the career must outlive the view
  // and its attempts must not change meanwhile.
  std::map<int, std::vector<const nlohmann::json*>> normal;  // by level, in order
  std::map<int, std::vector<const nlohmann::json*>> all;     // every attempt, by level
  int highestWon = 0, highestPlayed = 0;
  std::map<int, int> firstAttemptAt;  // level → the attempt number of its first attempt
};

CareerView viewOf(const BalanceCareer& career) {
  CareerView v;
  for (const auto& a : career.attempts) {
    const int level = a.value("level", 0);
    v.all[level].push_back(&a);
    // emplace keeps the first entry, so later attempts at the level do not move the number. It
    // runs before the mode check, so an attempt of any mode counts here.
    v.firstAttemptAt.emplace(level, a.value("attempt", 0));
    if (!isNormal(a)) continue;
    v.normal[level].push_back(&a);
    v.highestPlayed = std::max(v.highestPlayed, level);
    if (isWin(a)) v.highestWon = std::max(v.highestWon, level);
  }
  return v;
}

double mean(const std::vector<double>& xs) {
  if (xs.empty()) return 0;
  double s = 0;
  for (double x : xs) s += x;
  return s / static_cast<double>(xs.size());
}

}  // namespace

nlohmann::ordered_json balanceReport(const std::vector<BalanceCareer>& careers, int levels, bool ads) {
  std::vector<CareerView> views;
  for (const auto& c : careers) views.push_back(viewOf(c));

  nlohmann::ordered_json report;
  report["runs"] = careers.size();
  report["levels"] = levels;
  report["ads"] = ads ? "ready" : "unavailable";

  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  // Indexed by level, with slot 0 unused. -1 marks a level no career played; 0 could not, since it
  // means that every first try failed.
  std::vector<double> rates(static_cast<size_t>(levels) + 1, -1.0);
  int worstAttempts = 0, worstLevel = 0;
  for (int level = 1; level <= levels; ++level) {
    int reached = 0, firstWins = 0, maxAttempts = 0;
    std::vector<double> attempts, before, after, army, wave, adsWatched;
    std::map<std::string, int> bought;
    for (const auto& v : views) {
      const auto it = v.normal.find(level);
      if (it == v.normal.end() || it->second.empty()) continue;
      const auto& tries = it->second;
      ++reached;
      if (isWin(*tries.front())) ++firstWins;
      // Counts the tries up to and including the first win: loss, loss, win, win gives 3. Without
      // a win all tries count, so two losses give 2.
      int needed = static_cast<int>(tries.size());
      const nlohmann::json* won = nullptr;
      for (size_t i = 0; i < tries.size(); ++i)
        if (isWin(*tries[i])) {
          needed = static_cast<int>(i) + 1;
          won = tries[i];
          break;
        }
      attempts.push_back(needed);
      maxAttempts = std::max(maxAttempts, needed);
      // Coins are taken before the first try and after the winning one, or after the last if none
      // won. Army and wave power come from the first try, the one the win rate looks at.
      before.push_back(tries.front()->value("coinsBefore", 0.0));
      after.push_back((won ? won : tries.back())->value("coinsAfter", 0.0));
      army.push_back(tries.front()->value("armyPower", 0.0));
      wave.push_back(tries.front()->value("wavePower", 0.0));
      int watched = 0;
      // Ads and purchases count over every attempt at the level, normal or not. at finds its entry
      // because viewOf files each normal attempt under all as well.
      for (const nlohmann::json* a : v.all.at(level)) {
        watched += a->value("ads", 0);
        for (const auto& id : a->value("bought", nlohmann::json::array())) ++bought[id.dump()];
      }
      adsWatched.push_back(watched);
    }
    // Strictly greater, so among levels with equal counts the lowest is reported.
    if (maxAttempts > worstAttempts) {
      worstAttempts = maxAttempts;
      worstLevel = level;
    }
    nlohmann::ordered_json row;
    row["level"] = level;
    row["careers"] = reached;
    row["firstTryWinRate"] = reached ? round2(static_cast<double>(firstWins) / reached) : 0.0;
    row["attemptsMean"] = round2(mean(attempts));
    row["attemptsMax"] = maxAttempts;
    row["coinsBefore"] = round2(mean(before));
    row["coinsAfter"] = round2(mean(after));
    row["armyPower"] = round2(mean(army));
    row["wavePower"] = round2(mean(wave));
    row["bought"] = bought;
    row["ads"] = round2(mean(adsWatched));
    // The summary works with the unrounded rate: 2 of 3 is 0.67 in the row but about 0.6667 here.
    if (reached) rates[static_cast<size_t>(level)] = static_cast<double>(firstWins) / reached;
    table.push_back(std::move(row));
  }

  nlohmann::ordered_json careerList = nlohmann::ordered_json::array();
  std::vector<double> to10, to30, endless30;
  int reachedAll = 0;
  for (size_t i = 0; i < careers.size(); ++i) {
    const auto& v = views[i];
    nlohmann::ordered_json c;
    c["seed"] = careers[i].seed;
    c["attempts"] = careers[i].attempts.size();
    c["highestLevelWon"] = v.highestWon;
    c["highestLevelPlayed"] = v.highestPlayed;
    c["failure"] = careers[i].failure.empty() ? nlohmann::json() : nlohmann::json(careers[i].failure);
    for (int mark : {10, 30, 60, 100}) {
      const auto it = v.firstAttemptAt.find(mark);
      c["attemptsToLevel" + std::to_string(mark)] =
          it == v.firstAttemptAt.end() ? nlohmann::json() : nlohmann::json(it->second);
      if (it != v.firstAttemptAt.end() && mark == 10) to10.push_back(it->second);
      if (it != v.firstAttemptAt.end() && mark == 30) to30.push_back(it->second);
    }
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const auto& a : careers[i].attempts)
      if (!isNormal(a)) {
        runs.push_back({{"level", a.value("level", 0)},
                        {"seconds", round2(a.value("seconds", 0.0))},
                        {"kills", a.value("kills", 0)}});
        if (std::abs(a.value("level", 0) - 30) <= 2) endless30.push_back(a.value("seconds", 0.0));
      }
    c["endless"] = std::move(runs);
    // Playing the last level is enough here; winning it is not required.
    if (v.highestPlayed >= levels) ++reachedAll;
    careerList.push_back(std::move(c));
  }

  // The bounds a designer reads first.
  auto rateMean = [&](int from, int to) {
    // Each level weighs the same, however many careers reached it. The range is cut to the
    // report's levels, so 55 to 65 in a 30-level report gives null.
    std::vector<double> xs;
    for (int l = std::max(1, from); l <= std::min(levels, to); ++l)
      if (rates[static_cast<size_t>(l)] >= 0) xs.push_back(rates[static_cast<size_t>(l)]);
    return xs.empty() ? nlohmann::json() : nlohmann::json(round2(mean(xs)));
  };
  nlohmann::ordered_json cliffs = nlohmann::ordered_json::array();
  // A cliff lies more than 0.25 below the average of its neighbours: between 0.8 and 0.7 the limit
  // is 0.75 - 0.25 = 0.5, so 0.4 counts. The first and last levels lack a neighbour and are left
  // out, as are levels beside one nobody played.
  for (int l = 2; l < levels; ++l) {
    const double here = rates[static_cast<size_t>(l)], a = rates[static_cast<size_t>(l - 1)],
                 b = rates[static_cast<size_t>(l + 1)];
    if (here >= 0 && a >= 0 && b >= 0 && here < (a + b) / 2 - 0.25) cliffs.push_back(l);
  }
  auto range = [](const std::vector<double>& xs) {
    // An empty list has no smallest element to dereference, so it becomes null.
    if (xs.empty()) return nlohmann::ordered_json();
    return nlohmann::ordered_json{{"min", *std::min_element(xs.begin(), xs.end())},
                                  {"mean", round2(mean(xs))},
                                  {"max", *std::max_element(xs.begin(), xs.end())}};
  };
  nlohmann::ordered_json summary;
  summary["firstTryWinRate1to10"] = rateMean(1, 10);
  summary["firstTryWinRate55to65"] = rateMean(55, 65);
  summary["firstTryWinRate60on"] = rateMean(60, levels);
  summary["cliffs"] = cliffs;
  summary["mostAttempts"] = {{"attempts", worstAttempts}, {"level", worstLevel}};
  summary["careersReachingLastLevel"] = reachedAll;
  summary["attemptsToLevel10"] = range(to10);
  summary["attemptsToLevel30"] = range(to30);
  summary["endlessSecondsAroundLevel30"] = range(endless30);
  report["summary"] = summary;
  report["perLevel"] = std::move(table);
  report["careers"] = std::move(careerList);
  return report;
}

namespace {

struct Child {
  int seed = 0;
  pid_t pid = -1;
  int out = -1;
  // Bytes after the last newline, waiting for the rest of their line from a later read.
  std::string partial;
  std::filesystem::path errFile;
  BalanceCareer career;
  bool stopping = false;  // asked to end: its career is complete
};

bool startChild(Child& child, const std::filesystem::path& self, const std::filesystem::path& folder,
                const Options& options, int levels, std::string& error) {
  // For 100 levels the cap is 8 × 100 = 800 attempts. Each career has its own data folder, so
  // parallel careers do not mix their data.
  std::vector<std::string> args = {self.string(), "--headless",
                                   "--autoplay",  std::to_string(kBalanceAttemptsPerLevel * levels),
                                   "--seed",      std::to_string(child.seed),
                                   "--data-dir",  (folder / "data").string()};
  if (options.assetsDir) args.insert(args.end(), {"--assets", options.assetsDir->string()});
  if (options.settingsFile) args.insert(args.end(), {"--settings", options.settingsFile->string()});
  for (const auto& s : options.settings) args.insert(args.end(), {"--set", s});
  // argv points into the strings of args, so args must stay unchanged until execv. Both are built
  // before the fork, which leaves the child little but system calls to make.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps these ends out of careers started later. The copy dup2 puts on standard
  // output does not carry the flag and survives execv.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "cannot open a pipe to a career";
    return false;
  }
  child.errFile = folder / "stderr.txt";
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // A career ends with the report, however the report ends (Ctrl-C, a kill).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after prctl. If it died before, the child
    // already has a new parent and must leave by itself.
    if (getppid() != parent) _exit(127);
    const int errFd = open(child.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nullFd = open("/dev/null", O_RDONLY);
    if (errFd < 0 || nullFd < 0) _exit(127);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    dup2(nullFd, STDIN_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream buffers inherited from
    // the parent, which exit would run and flush a second time.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or read would never report the end of the
  // child's output.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    error = "cannot start a career: " + std::generic_category().message(errno);
    return false;
  }
  child.pid = pid;
  child.out = pipeFds[0];
  return true;
}

// Takes the whole lines read so far; asks the child to stop once its last level is won.
void takeLines(Child& child, int levels) {
  size_t nl;
  while ((nl = child.partial.find('\n')) != std::string::npos) {
    const std::string line = child.partial.substr(0, nl);
    child.partial.erase(0, nl + 1);
    // Other output of the program is passed over, and so is a line that does not parse: the false
    // argument asks for a discarded value instead of an exception.
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json a = nlohmann::json::parse(line, nullptr, false);
    if (a.is_discarded()) continue;
    const bool done = isNormal(a) && isWin(a) && a.value("level", 0) >= levels;
    // The winning line is still stored, because stopping is set only after it. Lines that arrive
    // while the child shuts down are dropped, so the career ends at its win.
    if (!child.stopping) child.career.attempts.push_back(std::move(a));
    if (done && !child.stopping) {
      child.stopping = true;
      kill(child.pid, SIGTERM);
    }
  }
}

void finishChild(Child& child) {
  // Closing comes before the wait, so a child still writing to a full pipe is not left blocked
  // while waitpid waits for it.
  close(child.out);
  child.out = -1;
  int status = 0;
  waitpid(child.pid, &status, 0);
  // A child that was asked to stop has no failure to report, whatever its exit status.
  if (child.stopping) return;
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) {
    std::ifstream in(child.errFile);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("autoplay:")) child.career.failure = line;
    if (child.career.failure.empty())
      child.career.failure = "the career ended with status " + std::to_string(status);
  } else {
    child.career.failure = "the attempt cap was reached";
  }
}

bool adsReady(const Options& options) {
  // Ready unless a setting says otherwise; with several, the last one counts.
  bool ready = true;
  for (const auto& s : options.settings)
    if (s.starts_with("ads=")) ready = s == "ads=ready";
  return ready;
}

}  // namespace

int runBalanceReport(const Options& options, std::ostream& out, std::ostream& err) {
  // options.balance must be set, and runs must be at least 1, since it is the upper bound of the
  // clamp for jobs, whose lower bound is 1.
  const int runs = options.balance->runs, levels = options.balance->levels;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    err << "merge-bastion: --balance cannot find its own program: " << ec.message() << '\n';
    return kExitFailure;
  }
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("merge-bastion-balance-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, since a career must start from
  // fresh data.
  std::filesystem::remove_all(root, ec);
  // Every core but one: the careers are the whole job, and the report itself reads little.
  const int jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, runs);

  std::vector<BalanceCareer> careers;
  std::vector<Child> running;
  int nextSeed = 1;
  std::string error;
  while (nextSeed <= runs || !running.empty()) {
    // Refills the free slots. With 8 cores and 20 runs, 7 careers run at a time; with 3 runs, all
    // 3 do.
    while (nextSeed <= runs && static_cast<int>(running.size()) < jobs) {
      Child child;
      child.seed = nextSeed++;
      child.career.seed = child.seed;
      const auto folder = root / ("career-" + std::to_string(child.seed));
      std::filesystem::create_directories(folder, ec);
      if (!startChild(child, self, folder, options, levels, error)) {
        err << "merge-bastion: " << error << '\n';
        // All are killed before the first is reaped, because finishChild waits for its process and
        // would otherwise sit through a running career.
        for (auto& c : running) kill(c.pid, SIGKILL);
        for (auto& c : running) finishChild(c);
        std::filesystem::remove_all(root, ec);
        return kExitFailure;
      }
      running.push_back(std::move(child));
    }
    // Rebuilt each round so that fds[i] describes running[i].
    std::vector<pollfd> fds;
    for (const auto& c : running) fds.push_back({c.out, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    // Goes backwards because erase shifts only the entries after i, which are already handled;
    // going forwards would break the match with fds.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[8192];
      // After a hang-up, read still delivers what is left in the pipe, so the last lines are not
      // lost. Only 0 or an error leads on to finishChild.
      const ssize_t n = read(running[i].out, buffer, sizeof buffer);
      if (n > 0) {
        running[i].partial.append(buffer, static_cast<size_t>(n));
        takeLines(running[i], levels);
        continue;
      }
      finishChild(running[i]);
      out << "career " << running[i].seed << ": " << running[i].career.attempts.size() << " attempts"
          << (running[i].career.failure.empty() ? "" : " (" + running[i].career.failure + ")") << '\n'
          << std::flush;
      careers.push_back(std::move(running[i].career));
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Must come after finishChild, which reads a career's stderr.txt from this folder.
  std::filesystem::remove_all(root, ec);
  // Careers finish in any order; sorting by seed gives the report a fixed one.
  std::sort(careers.begin(), careers.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });

  const nlohmann::ordered_json report = balanceReport(careers, levels, adsReady(options));
  std::ofstream json("balance.json");
  json << report.dump(1) << '\n';
  if (!json) {
    err << "merge-bastion: cannot write balance.json in the current folder\n";
    return kExitFailure;
  }
  std::vector<BalanceChartLevel> chart;
  // Levels nobody played hold zeros in the table and would pull the curves down, so they are left
  // out.
  for (const auto& row : report["perLevel"])
    if (row["careers"].get<int>() > 0)
      chart.push_back({row["level"].get<int>(), row["firstTryWinRate"].get<double>(),
                       row["armyPower"].get<double>(), row["wavePower"].get<double>(),
                       row["attemptsMax"].get<double>()});
  if (!writePng(drawBalanceChart(chart), "balance.png", error)) {
    err << "merge-bastion: cannot write balance.png: " << error << '\n';
    return kExitFailure;
  }
  const auto& s = report["summary"];
  out << "balance: " << runs << " careers to level " << levels << " (ads " << report["ads"].get<std::string>()
      << ")\n"
      << "  first-try win rate: levels 1-10 " << s["firstTryWinRate1to10"].dump() << ", 55-65 "
      << s["firstTryWinRate55to65"].dump() << ", 60 on " << s["firstTryWinRate60on"].dump() << '\n'
      << "  cliffs " << s["cliffs"].dump() << ", most attempts " << s["mostAttempts"].dump() << '\n'
      << "  careers reaching level " << levels << ": " << s["careersReachingLastLevel"].dump() << " of "
      << runs << '\n'
      << "  attempts to level 10 " << s["attemptsToLevel10"].dump() << ", to level 30 "
      << s["attemptsToLevel30"].dump() << '\n'
      << "  endless seconds around level 30 " << s["endlessSecondsAroundLevel30"].dump() << '\n'
      << "  wrote balance.json and balance.png\n";
  return kExitOk;
}

}  // namespace mb::app
