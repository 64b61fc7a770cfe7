// The open dialog's footer: import and search at the left; the count, the
// page size and the page buttons at the right.
import { FolderOpen, Search } from "lucide-react";
import { useRef } from "react";
import { useI18n } from "../../i18n";
import { Input, SelectBox } from "../../panels/primitives";
import { openDialogStore } from "./openDialogInstance";
import { PAGE_SIZES, pageCount } from "./openDialogStore";

const pageSizeOptions = PAGE_SIZES.map((size) => ({ value: size as number, label: String(size) }));
const plainButton =
  "flex shrink-0 items-center gap-2 whitespace-nowrap rounded-lg border border-gray-300 px-3 py-2 text-sm hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50";

function ImportButton() {
  const { t } = useI18n();
  const fileInput = useRef<HTMLInputElement>(null);
  return (
    <>
      <button
        type="button"
        title="Open JSON file"
        onClick={() => openDialogStore.getState().guard(() => fileInput.current?.click())}
        className={plainButton}
      >
        <FolderOpen size={18} />
        {t("open.import")}
      </button>
      <input
        ref={fileInput}
        type="file"
        accept=".json"
        className="hidden"
        data-testid="design-file-input"
        onChange={(event) => {
          const input = event.currentTarget;
          const file = input.files?.[0];
          if (!file) return;
          // Emptied for every chosen file, so the same file can be chosen again.
          void openDialogStore
            .getState()
            .importFile(file)
            .finally(() => {
              input.value = "";
            });
        }}
      />
    </>
  );
}

function SearchField() {
  const { t } = useI18n();
  const searchText = openDialogStore((state) => state.searchText);
  const { setSearchText, search } = openDialogStore.getState();
  return (
    <div className="flex min-w-0 items-center gap-1">
      <div className="relative w-64 min-w-40 shrink">
        <Input
          value={searchText}
          onChange={(event) => setSearchText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") search();
          }}
          placeholder={t("open.search_placeholder")}
          aria-label={t("open.search_placeholder")}
          className="pr-8"
        />
        {searchText !== "" && (
          <button
            type="button"
            title={t("open.clear_search")}
            aria-label={t("open.clear_search")}
            onClick={() => setSearchText("")}
            className="absolute top-1/2 right-2 -translate-y-1/2 text-gray-400 hover:text-gray-600"
          >
            ✕
          </button>
        )}
      </div>
      <button type="button" title={t("open.search")} aria-label={t("open.search")} onClick={search} className={plainButton}>
        <Search size={18} />
      </button>
    </div>
  );
}

function Paging() {
  const { t } = useI18n();
  const page = openDialogStore((state) => state.page);
  const pageSize = openDialogStore((state) => state.pageSize);
  const total = openDialogStore((state) => state.total);
  const { prev, next, choosePageSize } = openDialogStore.getState();
  return (
    <div className="flex shrink-0 items-center gap-2 text-sm whitespace-nowrap">
      <span>{t("open.total", { n: total })}</span>
      <SelectBox options={pageSizeOptions} value={pageSize} onChange={choosePageSize} placement="top" className="w-20" />
      <button type="button" onClick={prev} disabled={page <= 1} className={plainButton}>
        {t("open.prev")}
      </button>
      <span>{t("open.page", { page, total: pageCount(total, pageSize) })}</span>
      <button type="button" onClick={next} disabled={page >= Math.ceil(total / pageSize)} className={plainButton}>
        {t("open.next")}
      </button>
    </div>
  );
}

export function OpenDialogFooter() {
  return (
    // One row in every language: the paging keeps its width, the search field gives what the row lacks.
    <div data-testid="open-dialog-footer" className="flex items-center justify-between gap-3 border-t border-gray-200 pt-4">
      <div className="flex min-w-0 items-center gap-2">
        <ImportButton />
        <SearchField />
      </div>
      <Paging />
    </div>
  );
}
