package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * What the stand-ins were asked, in order: the method ("Class.method") and its
 * arguments as text, a Java null kept as null. A method can be armed to throw
 * once, to show how the native side copes.
 */
public final class CallLog {
    private final List<String[]> calls = new ArrayList<>();
    private final Set<String> throwOnce = new HashSet<>();

    /** Records a call; throws when the method was armed. */
    public void enter(String method, Object... args) {
        record(method, args);
        boolean armed;
        synchronized (this) {
            armed = throwOnce.remove(method);
        }
        if (armed) throw new IllegalStateException("scripted failure in " + method);
    }

    public synchronized void record(String method, Object... args) {
        String[] entry = new String[args.length + 1];
        entry[0] = method;
        for (int i = 0; i < args.length; ++i) entry[i + 1] = args[i] == null ? null : String.valueOf(args[i]);
        calls.add(entry);
    }

    public synchronized void armThrowOnce(String method) {
        throwOnce.add(method);
    }

    public synchronized int size() {
        return calls.size();
    }

    public synchronized String[] get(int index) {
        return calls.get(index).clone();
    }

    public synchronized void clear() {
        calls.clear();
    }
}
