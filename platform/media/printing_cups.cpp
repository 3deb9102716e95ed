// The print system's side of printing: printers and their default paper from CUPS, jobs sent as PDF files.
#include <cups/cups.h>

#include <unistd.h>

#include <atomic>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/media/printing.h"

namespace media {

namespace {

constexpr double kPointsPerHundredthMillimetre = 72.0 / 2540.0;
std::atomic<int> jobCounter{0};

PaperSize defaultPaper(const std::string& printer) {
  PaperSize paper;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  if (cups_dest_t* dest = cupsGetDest(printer.c_str(), nullptr, count, dests)) {
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
      cups_size_t size{};
      if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 &&
          size.length > 0)
        paper = {size.width * kPointsPerHundredthMillimetre, size.length * kPointsPerHundredthMillimetre};
      cupsFreeDestInfo(info);
    }
  }
  cupsFreeDests(count, dests);
  return paper;
}

}  // namespace

std::vector<std::string> CupsPrintService::printerNames() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;  // an instance is the same printer with other options
    if (dests[i].is_default)
      names.insert(names.begin(), dests[i].name);
    else
      names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return names;
}

void CupsPrintService::printImage(const PrintJob& job, gfx::ImagePtr image, PrintReply done) {
  core::detachThread("print", [job, image = std::move(image), done = std::move(done)]() mutable {
    std::optional<PrintError> error;
    const std::string pdf = core::temporaryDirectory() + "/print-" + std::to_string(getpid()) + "-" +
                            std::to_string(++jobCounter) + ".pdf";
    if (auto written = writePrintPdf(pdf, image, defaultPaper(job.printer)); !written) {
      error = PrintError{"pdf", 1, written.error()};
    } else {
      cups_option_t* options = nullptr;
      int optionCount = 0;
      if (job.duplexLongEdge)
        optionCount = cupsAddOption("sides", "two-sided-long-edge", optionCount, &options);
      const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, job.printer.c_str(), pdf.c_str(), job.name.c_str(),
                                    optionCount, options);
      cupsFreeOptions(optionCount, options);
      if (id == 0) error = PrintError{"cups", static_cast<unsigned>(cupsLastError()), cupsLastErrorString()};
    }
    unlink(pdf.c_str());
    core::RunLoop::main().post(
        [done = std::move(done), error = std::move(error)]() mutable { done(std::move(error)); });
  });
}

}  // namespace media
