package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Downloads on the desktop: nothing goes over the network. Tests fill a table
 * from URL to a local file; a URL in it reports progress (0, size), then
 * completion (size, size), one report per frame; any other URL fails. A
 * pending download can be cancelled, which reports aborted instead.
 */
public final class Downloads {
    /** How a state reaches the native side (the stand-in's native method). */
    public interface Reporter {
        void report(String url, long first, long second, int state);
    }

    public static final int PROGRESS = 1;
    public static final int COMPLETED = 2;
    public static final int FAILED = 4;
    public static final int ABORTED = 5;

    private static final class Pending {
        final String url;
        final File file;
        boolean cancelled;
        /** Its report waiting in the queue. */
        Runnable next;

        Pending(String url, File file) {
            this.url = url;
            this.file = file;
        }
    }

    private final RenderQueue queue;
    private final Map<String, File> table = new HashMap<>();
    private final Map<String, Pending> pending = new LinkedHashMap<>();
    private final Map<String, File> completed = new HashMap<>();
    /** The last reported counts of each URL: downloaded so far, content size. */
    private final Map<String, long[]> sizes = new HashMap<>();

    Downloads(RenderQueue queue) {
        this.queue = queue;
    }

    public synchronized void serve(String url, File file) {
        table.put(url, file);
    }

    /** Starts a download; a pending one of the same URL is dropped silently. */
    public synchronized boolean start(String url, Reporter reporter) {
        Pending old = pending.remove(url);
        if (old != null) withdraw(old);
        File file = url == null ? null : table.get(url);
        Pending p = new Pending(url, file);
        pending.put(url, p);
        if (file == null) {
            queueNext(p, () -> finish(p, reporter, 0, 0, FAILED));
        } else {
            long size = file.length();
            queueNext(p, () -> progress(p, reporter, size));
        }
        return true;
    }

    private void progress(Pending p, Reporter reporter, long size) {
        synchronized (this) {
            if (p.cancelled) return;
            sizes.put(p.url, new long[] {0, size});
            queueNext(p, () -> finish(p, reporter, size, size, COMPLETED));
        }
        reporter.report(p.url, 0, size, PROGRESS);
    }

    private void queueNext(Pending p, Runnable report) {
        p.next = report;
        queue.postAnswer(report);
    }

    /** The download's waiting report leaves the queue, so it costs no frame. */
    private void withdraw(Pending p) {
        p.cancelled = true;
        if (p.next != null) queue.removeAnswer(p.next);
    }

    private void finish(Pending p, Reporter reporter, long first, long second, int state) {
        synchronized (this) {
            if (p.cancelled) return;
            pending.remove(p.url);
            sizes.put(p.url, new long[] {first, second});
            if (state == COMPLETED) completed.put(p.url, p.file);
        }
        reporter.report(p.url, first, second, state);
    }

    /** True for a pending download, which then reports aborted. */
    public synchronized boolean cancel(String url, Reporter reporter) {
        Pending p = pending.remove(url);
        if (p == null) return false;
        withdraw(p);
        long[] s = sizes.getOrDefault(url, new long[] {0, 0});
        queue.postAnswer(() -> reporter.report(url, s[0], s[1], ABORTED));
        return true;
    }

    public boolean cancelAll(Reporter reporter) {
        List<String> urls;
        synchronized (this) {
            urls = new ArrayList<>(pending.keySet());
        }
        for (String url : urls) cancel(url, reporter);
        return true;
    }

    /** The local file of a completed download; "" otherwise. */
    public synchronized String filePath(String url) {
        File f = completed.get(url);
        return f == null ? "" : f.getPath();
    }

    public synchronized int contentSize(String url) {
        long[] s = sizes.get(url);
        return s == null ? 0 : (int) Math.min(Integer.MAX_VALUE, s[1]);
    }

    public synchronized int downloadedSize(String url) {
        long[] s = sizes.get(url);
        return s == null ? 0 : (int) Math.min(Integer.MAX_VALUE, s[0]);
    }
}
