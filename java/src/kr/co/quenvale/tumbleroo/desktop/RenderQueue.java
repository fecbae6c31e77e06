package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * Answers for the native side wait here and run on the rendering thread before
 * the next frame, as a GL surface's event queue runs them on a phone. Nothing
 * calls into the native side from inside the native call that caused it.
 */
public final class RenderQueue {
    private final List<Runnable> pending = new ArrayList<>();
    private final List<String> errors = new ArrayList<>();

    public synchronized void post(Runnable task) {
        pending.add(task);
    }

    public synchronized int pendingCount() {
        return pending.size();
    }

    /** Runs what was queued before the call; what those tasks queue runs next time. */
    public int runPending() {
        List<Runnable> batch;
        synchronized (this) {
            batch = new ArrayList<>(pending);
            pending.clear();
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
