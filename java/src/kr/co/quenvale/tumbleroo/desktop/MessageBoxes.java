package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.LinkedList;
import java.util.List;

/**
 * The native message boxes on the desktop: the buttons collected since the
 * last reset, and the answers scripted by tests or the launcher's script.
 * Nothing is drawn; a box is answered by the first scripted answer meant for
 * it, else by its last button with "".
 */
public final class MessageBoxes {
    /** An answer: the button pressed and, for an input box, the text. */
    public static final class Answer {
        public final int button;
        public final String text;
        /** Only a box with this tag takes it; null for any box. */
        final Integer tag;

        public Answer(int button, String text, Integer tag) {
            this.button = button;
            this.text = text == null ? "" : text;
            this.tag = tag;
        }
    }

    private final List<String> buttons = new ArrayList<>();
    private final LinkedList<Answer> scripted = new LinkedList<>();

    public synchronized void reset() {
        buttons.clear();
    }

    public synchronized void addButton(String label) {
        buttons.add(label);
    }

    public synchronized void script(Answer answer) {
        scripted.add(answer);
    }

    /** The answer of a box shown now with this tag; null for a box without buttons, which nobody can close. */
    public synchronized Answer answerFor(int tag) {
        if (buttons.isEmpty()) return null;
        for (Iterator<Answer> it = scripted.iterator(); it.hasNext();) {
            Answer a = it.next();
            if (a.tag == null || a.tag == tag) {
                it.remove();
                return a;
            }
        }
        return new Answer(buttons.size() - 1, "", null);
    }
}
