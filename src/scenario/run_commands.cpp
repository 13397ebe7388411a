/*
 * Registers two commands whose actions share one kept snapshot text. Arguments are checked when
 * the script is parsed; the engine is touched only when the returned action runs. Both parsers and
 * actions capture this object, so it must outlive the command table and the scripts parsed with
 * it.
 */
#include "scenario/run_commands.h"

#include "boardscene/saved_run.h"
#include "scenario/quoted_excerpt.h"

namespace twofold {

void SnapshotScript::AddCommands(CommandTable& commands) {
  commands.Add("snapshot",
               [this](const ScriptArgs& args, const ScriptEnvironment&, std::string& error) -> ScriptAction {
                 if (args.size() > 1 || (args.size() == 1 && args[0] != "print")) {
                   error = "expected snapshot or snapshot print, not snapshot " + QuotedExcerpt(args[0]);
                   return {};
                 }
                 const bool print = args.size() == 1;
                 return [this, print](ScriptContext& context) {
                   std::string why;
                   std::optional<std::string> text = WriteRunSnapshot(context.host.GetEngine(), &why);
                   if (!text) return StepResult::Fail("snapshot: there is no run to keep now: " + why);
                   // Reached only after a successful write, so a failed snapshot leaves the
                   // earlier one in place.
                   kept_ = std::move(text);
                   for (size_t start = 0; print && start < kept_->size();) {
                     const size_t end = kept_->find('\n', start);
                     context.print("snapshot: " + kept_->substr(start, end - start));
                     start = end + 1;
                   }
                   return StepResult::Continue();
                 };
               });
  commands.Add("restore", [this](const ScriptArgs& args, const ScriptEnvironment&, std::string& error) -> ScriptAction {
    if (!args.empty()) {
      error = "expected restore";
      return {};
    }
    return [this](ScriptContext& context) {
      // Parsing cannot tell whether a snapshot will have been taken by now, so the order is
      // checked here, at run time. A restore leaves kept_ as it is, and the same run can be
      // restored again.
      if (!kept_) return StepResult::Fail("restore: no snapshot was taken before it");
      std::string why;
      if (!RestoreRunSnapshot(context.host.GetEngine(), *kept_, &why)) {
        return StepResult::Fail("restore: the snapshot taken cannot be restored: " + why);
      }
      return StepResult::Continue();
    };
  });
}

}  // namespace twofold
