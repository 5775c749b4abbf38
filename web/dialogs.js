// The engine's dialogs as HTML <dialog>s over the game: the configuration
// dialog, the name entry, the save/load list, the recollection slot's name,
// message boxes and popup menus, with the desktop's texts, fields and answers. The engine
// opens one with a description, then waits (its program yields to the page
// meanwhile) for the player's events through next(); it may change what the
// dialog shows with update(). Keys: Tab moves, Return takes the default
// button, Escape cancels.
"use strict";

const VeskarDialogs = (function () {
    // Event kinds as the engine numbers them (DialogEventKind).
    const CLOSE = 0, ACCEPT = 1, CHANGE = 2, FONT = 3, DEFAULT = 4, VOICE = 5, SELECT = 6, ACT = 7,
        COMMENT = 8, DELETE = 9, SORT = 10;

    let open_ = null; // { dialog, update, picture, onEscape, onReturn, first }
    let hidden = false;
    let events = [];
    let waiter = null;
    let returnFocus = null;
    let ids = 0;

    function post(kind, fields) {
        const event = Object.assign({ kind, number: 0, value: 0, text: "", text2: "" }, fields || {});
        if (waiter) {
            const resolve = waiter;
            waiter = null;
            resolve(event);
        } else {
            events.push(event);
        }
    }

    function next(milliseconds) {
        if (events.length) return Promise.resolve(events.shift());
        return new Promise((resolve) => {
            const done = (event) => {
                clearTimeout(timer);
                resolve(event);
            };
            const timer = setTimeout(() => {
                if (waiter === done) waiter = null;
                resolve(null);
            }, milliseconds);
            waiter = done;
        });
    }

    // el("div", { className: "x", onclick: f }, child, "text", …)
    function el(tag, properties, ...children) {
        const node = document.createElement(tag);
        for (const [key, value] of Object.entries(properties || {})) {
            if (key.startsWith("on")) node.addEventListener(key.slice(2), value);
            else if (key === "aria" || key === "data")
                for (const [name, v] of Object.entries(value)) node.setAttribute(key + "-" + name, v);
            else if (key in node && key !== "list") node[key] = value;
            else node.setAttribute(key, value);
        }
        for (const child of children)
            if (child !== null && child !== undefined) node.append(child);
        return node;
    }
    const newId = (what) => "veskar-" + what + "-" + ++ids;

    // The frame every dialog shares: a title, the body, modal over the game.
    function frame(kind, caption, role) {
        const titleId = newId("title");
        const dialog = el("dialog", { className: "veskar-dialog veskar-" + kind, aria: { labelledby: titleId } },
                          el("h1", { id: titleId, className: "veskar-title" }, caption));
        if (role) dialog.setAttribute("role", role);
        dialog.addEventListener("keydown", (e) => {
            // The dialog answers its keys itself; the game never sees them.
            e.stopPropagation();
            if (e.key === "Escape") {
                e.preventDefault();
                if (open_ && open_.onEscape) open_.onEscape(e);
                else post(CLOSE);
            } else if (e.key === "Enter" && !e.isComposing && open_ && open_.onReturn) {
                const t = e.target;
                if (t.tagName === "BUTTON" || t.tagName === "TEXTAREA" || t.tagName === "SELECT") return;
                e.preventDefault();
                open_.onReturn(e);
            }
        });
        // Escape the browser handles itself (and any other way out) is a cancel.
        dialog.addEventListener("cancel", (e) => {
            e.preventDefault();
            if (open_ && open_.onEscape) open_.onEscape(e);
            else post(CLOSE);
        });
        // (The close event comes a moment later: a dialog hidden and shown
        // again meanwhile is open by then, and that close was not the player's.)
        dialog.addEventListener("close", () => {
            if (open_ && open_.dialog === dialog && !hidden && !dialog.open) post(CLOSE);
        });
        return dialog;
    }

    function buttonRow(...buttons) {
        return el("div", { className: "veskar-buttons" }, ...buttons);
    }

    // --- message boxes ---------------------------------------------------------
    const iconText = { information: "ℹ", warning: "⚠", error: "✖", question: "?" };
    function messageDialog(desc) {
        const dialog = frame("message", desc.caption, "alertdialog");
        const textId = newId("text");
        dialog.setAttribute("aria-describedby", textId);
        const icon = iconText[desc.icon];
        const buttons = desc.buttons.map((b) =>
            el("button", { type: "button", onclick: () => post(ACCEPT, { number: b.answer }) }, b.label));
        dialog.append(el("div", { className: "veskar-message-body" },
                         icon ? el("span", { className: "veskar-icon veskar-icon-" + desc.icon,
                                             aria: { hidden: "true" } }, icon) : null,
                         el("p", { id: textId, className: "veskar-message-text" }, desc.text)),
                      buttonRow(...buttons));
        return { dialog, first: buttons[0] };
    }

    // --- the recollection slot's name --------------------------------------------
    function slotDialog(desc) {
        const dialog = frame("slot", "回想スロット");
        const fieldId = newId("field");
        const field = el("input", { id: fieldId, type: "text", value: desc.name, maxLength: 36,
                                    aria: { label: "回想スロットの名前" } });
        const accept = () => post(ACCEPT, { text: field.value });
        dialog.append(el("label", { htmlFor: fieldId }, "回想スロットに名前を付けます（全角１５文字まで）"), field,
                      buttonRow(el("button", { type: "button", className: "veskar-default", onclick: accept }, "OK"),
                                el("button", { type: "button", onclick: () => post(CLOSE) }, "Cancel")));
        return { dialog, first: field, onReturn: accept };
    }

    // --- the name entry -------------------------------------------------------------
    function nameDialog(desc) {
        const dialog = frame("name", "名前の変更");
        const familyId = newId("family"), givenId = newId("given");
        const family = el("input", { id: familyId, name: "family", type: "text", value: desc.family,
                                     aria: { label: "姓" } });
        const given = el("input", { id: givenId, name: "given", type: "text", value: desc.given,
                                    aria: { label: "名" } });
        const message = el("p", { className: "veskar-refusal", role: "alert", hidden: true });
        const accept = () => post(ACCEPT, { text: family.value, text2: given.value });
        const grid = el("div", { className: "veskar-name-grid" },
                        el("label", { htmlFor: familyId }, "姓"), el("label", { htmlFor: givenId }, "名"),
                        el("button", { type: "button", onclick: () => {
                            family.value = desc.defaultFamily;
                            given.value = desc.defaultGiven;
                            message.textContent = "";
                            message.hidden = true;
                        } }, "デフォルト"),
                        family, given,
                        el("button", { type: "button", className: "veskar-default", onclick: accept }, "ＯＫ"));
        dialog.append(el("p", {}, "主人公の名前を入力してください。"), el("p", {}, "（全角４文字以内）"), grid,
                      message);
        const update = (changes) => {
            if (changes.message === undefined) return;
            message.textContent = changes.message;
            message.hidden = false;
            const field = changes.refusedField === 0 ? family : given;
            field.value = changes.restoredText;
            field.focus();
            field.select();
        };
        return { dialog, first: family, update, onReturn: accept };
    }

    // --- the configuration dialog ------------------------------------------------
    function configDialog(desc) {
        const t = desc.texts;
        const dialog = frame("config", t.caption);
        const controls = new Map(); // setting -> { input, kind }
        let preview = null;
        const level = (setting) => {
            const c = controls.get(setting);
            return c ? Math.max(0, Math.min(255, Number(c.input.value))) : 0;
        };
        const byName = (name) => desc.controls.find((c) => c.name === name);
        const updatePreview = () => {
            if (!preview) return;
            const r = byName("TXBG_R"), g = byName("TXBG_G"), b = byName("TXBG_B");
            preview.style.background = `rgb(${level(r.setting)}, ${level(g.setting)}, ${level(b.setting)})`;
        };

        function makeControl(c) {
            const label = c.group ? c.group + " " + c.caption : c.caption;
            let input;
            const change = (value) => post(CHANGE, { number: c.setting, value });
            switch (c.kind) {
            case "choice":
                input = el("select", { onchange: () => change(input.selectedIndex) },
                           ...c.items.map((item) => el("option", {}, item)));
                break;
            case "check":
                input = el("input", { type: "checkbox", onchange: () => change(input.checked ? 1 : 0) });
                break;
            case "number":
                input = el("input", { type: "number", min: c.minimum, max: c.maximum, step: 1, onchange: () => {
                    // Typed values outside the range are taken as its nearest end.
                    const n = Math.round(Number(input.value));
                    const v = Number.isFinite(n) ? Math.max(c.minimum, Math.min(c.maximum, n)) : c.minimum;
                    input.value = v;
                    change(v);
                } });
                break;
            default: // volume, colour, speed: sliders
                input = el("input", { type: "range", min: c.minimum, max: c.maximum,
                                      step: c.kind === "volume" ? 50 : 1, oninput: () => {
                                          change(Number(input.value));
                                          if (c.kind === "colour") updatePreview();
                                      } });
                // Auto levels count down to the fastest: that end goes right too.
                if (c.fastestFirst) input.classList.add("veskar-reversed");
                break;
            }
            input.name = c.name;
            input.setAttribute("aria-label", label);
            controls.set(c.setting, { input, kind: c.kind });
            return input;
        }

        function row(labelText, control) {
            const id = newId("control");
            control.id = control.id || id;
            return el("div", { className: "veskar-row" },
                      el("label", { htmlFor: control.id }, labelText ?? ""), control);
        }

        function buildTab(tab) {
            const page = el("div", { className: "veskar-tab-page" });
            const form = el("div", { className: "veskar-form" });
            page.append(form);
            const groups = new Map();
            const groupOf = (name) => {
                if (!name) return form;
                if (!groups.has(name)) {
                    const inner = el("div", { className: "veskar-form" });
                    page.append(el("fieldset", {}, el("legend", {}, name), inner));
                    groups.set(name, inner);
                }
                return groups.get(name);
            };
            if (tab === 2) {
                const fonts = el("select", { name: "FontName", aria: { label: t.fontList },
                                             onchange: () => post(FONT, { text: fonts.value }) },
                                 ...desc.fonts.map((f) => el("option", { value: f }, f)));
                controls.set("font", { input: fonts, kind: "font" });
                form.append(row(t.fontList, fonts));
            }
            for (const c of desc.controls) {
                if (c.tab !== tab) continue;
                const input = makeControl(c);
                const into = groupOf(c.group);
                let line;
                if (c.kind === "check") {
                    line = el("div", { className: "veskar-row veskar-check" },
                              el("label", {}, input, " " + c.caption));
                } else if (c.name === "Vol1") {
                    // The voice volume stands beside the button that plays the sample.
                    line = el("div", { className: "veskar-row" },
                              el("button", { type: "button", onclick: () => post(VOICE) }, t.voiceButton), input);
                } else if (c.kind === "speed") {
                    const id = newId("control");
                    input.id = id;
                    line = el("div", { className: "veskar-row" }, el("label", { htmlFor: id }, c.caption),
                              el("span", { className: "veskar-speed" }, el("span", {}, t.slow), input,
                                 el("span", {}, t.fast)));
                } else {
                    line = row(c.caption, input);
                }
                if (c.hidden) line.hidden = true;
                into.append(line);
            }
            if (tab === 2) {
                preview = el("div", { className: "veskar-preview", aria: { hidden: "true" } });
                groupOf(t.windowGroup).append(el("div", { className: "veskar-row veskar-wide" }, preview,
                    el("button", { type: "button", onclick: () => post(DEFAULT) }, t.defaultButton)));
                page.append(el("p", {}, t.textNote));
            }
            return page;
        }

        const tabNames = [...t.tabs, t.noticeTab];
        const pages = [0, 1, 2, 3].map(buildTab);
        pages.push(el("div", { className: "veskar-tab-page" },
                      el("textarea", { readOnly: true, className: "veskar-notice", aria: { label: t.noticeTab },
                                       value: desc.notice })));
        const tabs = tabNames.map((name, i) => el("button", {
            type: "button", role: "tab", id: newId("tab"), tabIndex: i === 0 ? 0 : -1,
            onclick: () => select(i),
            onkeydown: (e) => {
                const step = e.key === "ArrowRight" ? 1 : e.key === "ArrowLeft" ? -1 : 0;
                if (!step) return;
                e.preventDefault();
                select((i + step + tabs.length) % tabs.length);
                tabs[(i + step + tabs.length) % tabs.length].focus();
            },
        }, name));
        pages.forEach((page, i) => {
            page.setAttribute("role", "tabpanel");
            page.id = newId("panel");
            page.setAttribute("aria-labelledby", tabs[i].id);
            tabs[i].setAttribute("aria-controls", page.id);
        });
        function select(index) {
            tabs.forEach((tab, i) => {
                tab.setAttribute("aria-selected", i === index ? "true" : "false");
                tab.tabIndex = i === index ? 0 : -1;
                pages[i].hidden = i !== index;
            });
        }
        select(0);
        const close = el("button", { type: "button", className: "veskar-default", onclick: () => post(ACCEPT) },
                         t.closeButton);
        dialog.append(el("div", { className: "veskar-tabs", role: "tablist" }, ...tabs),
                      el("div", { className: "veskar-pages" }, ...pages), buttonRow(close));

        const update = (changes) => {
            for (const [setting, value] of Object.entries(changes.values || {})) {
                const c = controls.get(Number(setting));
                if (!c) continue;
                if (c.kind === "check") c.input.checked = value !== 0;
                else if (c.kind === "choice") c.input.selectedIndex = value;
                else c.input.value = value;
            }
            if (changes.font !== undefined) {
                const fonts = controls.get("font").input;
                if (![...fonts.options].some((o) => o.value === changes.font))
                    fonts.prepend(el("option", { value: changes.font }, changes.font));
                fonts.value = changes.font;
            }
            updatePreview();
        };
        update(desc);
        return { dialog, first: tabs[0], update, onReturn: () => post(ACCEPT) };
    }

    // --- the save/load list --------------------------------------------------------
    function saveListDialog(desc) {
        const dialog = frame("saves", desc.action);
        let selected = -1;
        let rows = [];
        const body = el("tbody");
        const listId = newId("list");
        const header = el("tr", {}, ...desc.columns.map((name, column) =>
            el("th", { scope: "col", onclick: () => post(SORT, { number: column }) }, name)));
        const table = el("table", { id: listId, role: "grid", tabIndex: 0, aria: { label: desc.listName } },
                         el("thead", {}, header), body);
        const list = el("div", { className: "veskar-list" }, table);
        const thumbnail = el("canvas", { className: "veskar-thumbnail", width: 160, height: 120,
                                         aria: { hidden: "true" } });
        const commentId = newId("comment");
        const comment = el("input", { id: commentId, type: "text", aria: { label: desc.commentName } });
        const act = () => { if (selected >= 0) post(ACT, { number: selected, text: comment.value }); };
        const commentButton = el("button", { type: "button", onclick: () => {
            if (selected >= 0) post(COMMENT, { number: selected, text: comment.value });
        } }, desc.commentButton);
        const deleteButton = el("button", { type: "button", onclick: () => {
            if (selected >= 0) post(DELETE, { number: selected });
        } }, desc.deleteButton);
        const closeButton = el("button", { type: "button", onclick: () => post(CLOSE) }, desc.closeButton);
        const actionButton = el("button", { type: "button", className: "veskar-default", onclick: act },
                                desc.action);

        function select(row, tell) {
            if (row < 0 || row >= rows.length) return;
            selected = row;
            [...body.rows].forEach((tr, i) => tr.setAttribute("aria-selected", i === row ? "true" : "false"));
            const tr = body.rows[row];
            table.setAttribute("aria-activedescendant", tr.id);
            tr.scrollIntoView({ block: "nearest" });
            if (tell) post(SELECT, { number: row });
        }
        function fill(newRows) {
            rows = newRows;
            body.replaceChildren(...rows.map((cells, i) => el("tr", {
                id: listId + "-" + i, role: "row", aria: { selected: "false" },
                onclick: () => select(i, true),
                ondblclick: () => { select(i, false); act(); },
            }, ...cells.map((text) => el("td", { role: "gridcell" }, text)))));
            if (selected >= 0) select(Math.min(selected, rows.length - 1), false);
        }
        table.addEventListener("keydown", (e) => {
            const moves = { ArrowUp: -1, ArrowDown: 1, PageUp: -10, PageDown: 10, Home: -rows.length,
                            End: rows.length };
            if (e.key in moves) {
                e.preventDefault();
                select(Math.max(0, Math.min(rows.length - 1, (selected < 0 ? 0 : selected) + moves[e.key])), true);
            }
        });
        fill(desc.rows);
        dialog.append(el("div", { className: "veskar-saves-body" },
                         el("div", {}, el("label", { htmlFor: listId }, desc.action), list),
                         thumbnail),
                      el("div", { className: "veskar-saves-actions" },
                         el("div", { className: "veskar-comment" }, commentButton, comment),
                         deleteButton, closeButton, actionButton));
        const update = (changes) => {
            if (changes.rows) fill(changes.rows);
            if (changes.selected !== undefined) select(changes.selected, false);
            if (changes.comment !== undefined) comment.value = changes.comment;
            if (changes.commentEnabled !== undefined) commentButton.disabled = !changes.commentEnabled;
        };
        const picture = (rgba, width, height) => {
            const c = thumbnail.getContext("2d");
            c.fillStyle = "#fff";
            c.fillRect(0, 0, thumbnail.width, thumbnail.height);
            if (rgba) c.putImageData(new ImageData(rgba, width, height), 0, 0);
        };
        picture(null);
        return {
            dialog, first: table, update, picture,
            // Return acts from the list; Escape in the comment box does nothing.
            onReturn: (e) => { if (e.target === table) act(); },
            onEscape: (e) => { if (e.target !== comment) post(CLOSE); },
        };
    }

    // --- popup menus --------------------------------------------------------------
    function menuDialog(desc) {
        const dialog = el("dialog", { className: "veskar-dialog veskar-menu", aria: { label: "メニュー" } });
        const items = desc.items.map((item, index) => el("button", {
            type: "button", role: "menuitem", disabled: !item.enabled,
            onclick: () => post(ACCEPT, { number: index }),
        }, item.caption));
        const enabled = items.filter((b) => !b.disabled);
        dialog.append(el("div", { role: "menu" }, ...items));
        dialog.addEventListener("keydown", (e) => {
            e.stopPropagation();
            const step = e.key === "ArrowDown" ? 1 : e.key === "ArrowUp" ? -1 : 0;
            if (e.key === "Escape") {
                e.preventDefault();
                post(CLOSE);
            } else if (step && enabled.length) {
                e.preventDefault();
                const at = enabled.indexOf(document.activeElement);
                enabled[(at + step + enabled.length) % enabled.length].focus();
            }
        });
        dialog.addEventListener("cancel", (e) => { e.preventDefault(); post(CLOSE); });
        // A click beside the menu (on the backdrop) closes it without a choice.
        dialog.addEventListener("click", (e) => { if (e.target === dialog) post(CLOSE); });
        dialog.addEventListener("close", () => {
            if (open_ && open_.dialog === dialog && !hidden && !dialog.open) post(CLOSE);
        });
        // At the game point, kept inside the page.
        const place = () => {
            const screen = gameScreen();
            const box = screen ? screen.getBoundingClientRect() : { left: 0, top: 0, width: 800, height: 600 };
            const x = box.left + (desc.x * box.width) / 800, y = box.top + (desc.y * box.height) / 600;
            const size = dialog.getBoundingClientRect();
            dialog.style.left = Math.max(0, Math.min(x, window.innerWidth - size.width)) + "px";
            dialog.style.top = Math.max(0, Math.min(y, window.innerHeight - size.height)) + "px";
        };
        return { dialog, first: enabled[0] || null, placed: place };
    }

    const builders = { menu: menuDialog, message: messageDialog, slot: slotDialog, name: nameDialog, config: configDialog,
                       saves: saveListDialog };

    function removeOpen() {
        if (!open_) return;
        const { dialog } = open_;
        open_ = null;
        if (dialog.open) dialog.close();
        dialog.remove();
    }

    function gameScreen() {
        return document.getElementById("screen");
    }

    return {
        current: null, // the event the engine is reading
        next,
        open(desc) {
            removeOpen();
            events = [];
            hidden = false;
            returnFocus = document.activeElement;
            const built = (builders[desc.kind] || messageDialog)(desc);
            open_ = built;
            (document.getElementById("stage") || document.body).append(built.dialog);
            built.dialog.showModal();
            if (built.placed) built.placed();
            if (built.first) built.first.focus();
        },
        update(changes) {
            if (open_ && open_.update) open_.update(changes);
        },
        picture(rgba, width, height) {
            if (open_ && open_.picture) open_.picture(rgba, width, height);
        },
        hide() {
            if (!open_ || hidden) return;
            hidden = true;
            open_.dialog.close();
            const screen = gameScreen();
            if (screen) screen.focus();
        },
        show() {
            if (!open_ || !hidden) return;
            hidden = false;
            open_.dialog.showModal();
            if (open_.first) open_.first.focus();
        },
        close() {
            removeOpen();
            hidden = false;
            const back = returnFocus && returnFocus.isConnected ? returnFocus : gameScreen();
            if (back && back.focus) back.focus();
            returnFocus = null;
        },
        // The kind of the dialog on screen, or null (tests read it).
        get openKind() {
            return open_ && !hidden ? open_.dialog.className.replace(/.*veskar-(\w+)$/, "$1") : null;
        },
    };
})();
