// What a player must never see, as the browser tests collect it from whichever engine they drive:
// every problem fails the test unless the test provoked it on purpose and said so beforehand.
import assert from 'node:assert/strict';

export function problemLog() {
  const problems = [];
  const expected = [];
  return {
    add(problem) {
      problems.push(problem);
    },
    // A problem this test provokes on purpose: it must happen, and is then not a failure.
    expectProblem(pattern) {
      expected.push(pattern);
    },
    problems() {
      return [...problems];
    },
    // Reports reach the test asynchronously: waits until one matches, or fails after `timeout` ms.
    // `collect` fetches what the page has recorded since the last call, where the engine's driver
    // does not tell on its own.
    async waitForProblem(pattern, { timeout = 5000, collect = async () => {} } = {}) {
      const deadline = Date.now() + timeout;
      for (;;) {
        await collect();
        if (problems.some((problem) => pattern.test(problem))) return;
        if (Date.now() > deadline) throw new Error(`no problem matching ${pattern} was reported`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    outcome() {
      const unexpected = problems.filter((problem) => !expected.some((pattern) => pattern.test(problem)));
      const missing = expected.filter((pattern) => !problems.some((problem) => pattern.test(problem)));
      return { unexpected, missing };
    },
  };
}

// Runs `body` on `phone` (of any engine: its close() gives the outcome of its problem log) and
// fails if the page left any problem behind, or lacked one the test expected.
export async function checkPhone(phone, body) {
  let failure;
  try {
    await body(phone);
  } catch (error) {
    failure = error;
  }
  const { unexpected, missing } = await phone.close();
  if (failure) {
    if (unexpected.length > 0) failure.message += `\nalso seen on the page:\n  ${unexpected.join('\n  ')}`;
    throw failure;
  }
  assert.deepEqual(unexpected, [], 'the page did something a player must never see');
  assert.deepEqual(missing.map(String), [], 'a problem the test provoked never showed');
}
