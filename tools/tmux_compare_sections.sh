# The sections of tools/tmux_compare.sh: each starts both programs on fresh copies of the
# data folder, sends the same keys and checks the screens; `stop` leaves by Exit.

section_menus() {
  start menus
  for k in M-l M-c M-s M-o M-i M-a M-u M-n M-r M-e; do keys "$k"; check "pull_$k"; keys Escape; done
  keys M-l Right; check right; keys Right Right Right; check right4; keys Down Down; check down2
  keys Escape; stop
}

section_lookup() {
  start lookup
  keys M-l Enter; check name_prompt
  text A; keys Enter; check found
  keys Enter; check next_match
  for i in 1 2 3 4 5; do keys Left; check "down_$i"; done
  for i in 1 2 3; do keys Right; check "up_$i"; done
  keys Escape; check menu
  keys M-l Down Enter; check recno_prompt
  text 5; keys Enter; check rec5
  keys Escape; stop
}

section_search() {
  start search
  keys M-s Down Down Down Down Down Enter; check mode
  keys Space; check prompt
  text SPRINGFIELD; keys Enter; check matches
  keys d; check choice
  keys d; keys p; check paused
  keys Enter; keys f; check fast_end
  keys Enter; check summary
  keys Space; check summary2
  keys Escape; check menu
  # the same search to the printer
  keys M-s Down Down Down Down Down Enter Space; text SPRINGFIELD; keys Enter h; check hard_choice
  keys d; check hard_end
  keys Space; check hard_summary
  keys Escape; check hard_menu
  printer; stop
}

section_sort() {
  start sort
  keys M-o Down Down Enter; check ask
  keys 2; check done
  keys d; check summary
  keys d; check report_choice
  keys d; check report_end
  keys Space; check after
  keys Escape; check menu
  keys M-o Down Down Enter 2 h; check hard_summary
  sleep 3; check hard_summary_list  # the notice of the printer file stands a while
  keys h; check hard_choice
  keys d; check hard_report
  keys Space; check hard_after
  keys Escape; check hard_menu
  printer; stop
}

section_ledger() {
  start ledger
  keys M-a Down Enter; check title
  keys Space; check ask
  keys a; check ask2
  keys a; check month
  text 11/26; keys Enter; check how
  keys Enter; check page1
  for i in 1 2 3 4 5 6; do keys Space; check "page_$((i + 1))"; done
  keys Escape; check esc1; keys Escape; check esc2; keys Escape; check esc3
  keys M-a Down Enter Space a a; text 11/26; keys Enter p; check print
  keys Space; check print2; keys Escape; check print3; keys Escape; check print4
  printer; stop
}

section_mgmt() {
  start mgmt
  keys M-r Enter; check sorted
  keys Space; check run_end
  keys Escape; check menu
  keys M-r Enter Space p; check paused
  keys Space; check resumed
  keys Escape; check menu2
  keys M-r Enter h; check hard
  keys Space; check hard_end
  keys Escape; check hard_menu
  printer; stop
}

section_statements() {
  start statements
  keys M-r Down Enter; check date
  keys F2; check sorted
  keys Enter; check printed
  keys Space; check total
  keys Escape; check menu
  keys M-r Down Down Enter; check individual
  keys Escape; check individual_esc; keys Escape; check individual_esc2
  printer; stop; files
}

section_stock() {
  start stock
  for choice in r a c x; do
    keys M-n Down Down Down Enter; check "online_$choice"
    keys Space; check "choices_$choice"
    keys "$choice"; check "printed_$choice"
    keys Space; check "after_$choice"
    keys Escape; check "esc_$choice"
  done
  keys M-n Enter; check find; keys Enter; check find2; keys Escape; check find_esc; keys Escape
  printer; stop
}

section_labels() {
  start labels
  keys M-s Down Down Down Down Down Enter Space; text SPRINGFIELD; keys Enter; check searched
  keys Escape; check menu
  keys M-u Down Enter; check aligned
  keys Space; check printed
  keys n; check done
  keys Space; check menu2
  keys M-u Down Enter d; check delete_acct
  keys Space; check printed2
  keys n Space; check menu3
  printer; stop
}

section_batchpay() {
  start batchpay
  keys M-a Down Down Enter; check intro
  keys Space; check date
  keys F2; check acct
  text 32005; keys Enter; check amount
  text 300; keys Enter; check method
  text "CK 77"; keys Enter; check online
  keys Space; check overpaid
  keys y; check again
  keys Space F2; text 32009; keys Enter; text 50; keys Enter; text CASH; keys Enter; check online2
  keys Space; check posted2
  keys n; check done
  keys Escape; check esc
  printer; stop; files
}

section_popups() {
  start popups
  keys F5; check calc
  text 12+30=; check calc_sum
  text "7*3="; check calc_mul
  keys F1; check calc_help; keys Escape; check calc_help_esc
  keys Escape; check calc_esc
  keys F8; check memo
  keys Enter; check memo_new
  text "HELLO MEMO"; keys Enter; text "SECOND LINE"; check memo_typed
  keys F1; check memo_help; keys Escape; check memo_help_esc
  keys Escape; check memo_save_prompt
  keys Enter; check memo_saved
  keys Space; check memo_back
  keys M-l Enter; text A; keys Enter; check record
  keys F5; check calc_over_record; text 5*5=; check calc_over_record2; keys Escape; check record_back
  keys F8; check memo_over_record; keys Enter; check memo_open; keys Escape; check memo_prompt2
  keys Escape; check memo_abort; keys Space; check record_back2
  keys Escape; check menu
  stop; files
}

section_help() {
  start help
  keys F1; check help_main; keys Escape; check help_main_esc
  for k in M-l M-s M-o M-i M-a M-u M-n M-r; do
    keys "$k" F1; check "help_$k"; keys Space; check "help_${k}_2"; keys Escape Escape Escape; check "help_${k}_esc"
  done
  stop
}
