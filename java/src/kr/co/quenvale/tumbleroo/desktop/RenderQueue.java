package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;

/**
 * Answers for the native side wait here and run on the rendering thread before
 * the next frame, as a GL surface's event queue runs them on a phone. Nothing
 * calls into the native side from inside the native call that caused it.
 *
 * The services' answers wait in a line of their own and come out one per run,
 * in request order, so the game sees them over later frames as a phone's
 * services would deliver them.
 */
public final class RenderQueue {
    private final List<Runnable> pending = new ArrayList<>();
    private final Deque<Runnable> answers = new ArrayDeque<>();
    private final List<String> errors = new ArrayList<>();

    public synchronized void post(Runnable task) {
        pending.add(task);
    }

    /** Queues one answer behind the answers already waiting. */
    public synchronized void postAnswer(Runnable answer) {
        answers.add(answer);
    }

    /** Withdraws an answer that is still waiting; false when it is not. */
    public synchronized boolean removeAnswer(Runnable answer) {
        return answers.remove(answer);
    }

    public synchronized int pendingCount() {
        return pending.size() + answers.size();
    }

    /**
     * Runs what was posted before the call, then the first waiting answer;
     * what those queue runs next time.
     */
    public int runPending() {
        List<Runnable> batch;
        synchronized (this) {
            batch = new ArrayList<>(pending);
            pending.clear();
            Runnable answer = answers.poll();
            if (answer != null) batch.add(answer);
        }
        for (Runnable task : batch) {
            try {
                task.run();
            } catch (Throwable t) {
                synchronized (this) {
                    errors.add(t.toString());
                }
                Desktop.log('E', "RenderQueue", "callback failed: " + t);
            }
        }
        return batch.size();
    }

    /** Failures of queued callbacks since the last call (an unbound native shows here). */
    public synchronized List<String> takeErrors() {
        List<String> out = new ArrayList<>(errors);
        errors.clear();
        return out;
    }
}
